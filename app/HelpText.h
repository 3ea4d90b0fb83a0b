/// \brief The help's texts: the keys, the windows, the measures and the model, and the
/// measures' sentences that the foot's tooltip shows too.
#pragma once

#include <QString>
#include <string>

namespace swaylab {

/// The anchors of the help's sections.
inline constexpr QLatin1String kHelpKeys("keys");
inline constexpr QLatin1String kHelpWindows("windows");
inline constexpr QLatin1String kHelpMeasures("measures");
inline constexpr QLatin1String kHelpModel("model");

/// What λ₁, the period and the verdict mean, two sentences each, and a click's invitation:
/// the tooltip of the foot's measures line.
std::string MeasuresTip();

/// The whole help as HTML, its sections under the anchors above.
QString HelpHtml();

}  // namespace swaylab
