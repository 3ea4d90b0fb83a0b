/// \brief The design's colours, texts and boxes as Qt takes them.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <string_view>

#include "WindowDesign.h"

namespace swaylab {

inline QColor ToQColor(TColor color) { return QColor(color.R, color.G, color.B); }

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

inline QRect ToQRect(const TBox& box) { return QRect(box.Left, box.Top, box.Width, box.Height); }

}  // namespace swaylab
