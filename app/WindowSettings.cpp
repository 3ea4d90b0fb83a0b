#include "WindowSettings.h"

#include <QSettings>

namespace swaylab {
namespace {

QSettings Settings() { return QSettings(QStringLiteral("swaylab"), QStringLiteral("swaylab")); }

const QString kExactPhase = QStringLiteral("section/exactPhase");

}  // namespace

bool TWindowSettings::SectionAtExactPhase() {
  return Settings().value(kExactPhase, false).toBool();
}

void TWindowSettings::SetSectionAtExactPhase(bool on) { Settings().setValue(kExactPhase, on); }

}  // namespace swaylab
