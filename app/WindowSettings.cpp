/*
 * Reads and writes the stored choices through a QSettings object made anew for each call, so
 * nothing is cached here between calls.
 */
#include "WindowSettings.h"

#include <QSettings>

namespace swaylab {
namespace {

QSettings Settings() { return QSettings(QStringLiteral("swaylab"), QStringLiteral("swaylab")); }

// These keys name the stored values: renaming one makes the saved choice read as its default.
const QString kExactPhase = QStringLiteral("section/exactPhase");
const QString kEngine = QStringLiteral("run/engine");

}  // namespace

bool TWindowSettings::SectionAtExactPhase() {
  return Settings().value(kExactPhase, false).toBool();
}

void TWindowSettings::SetSectionAtExactPhase(bool on) { Settings().setValue(kExactPhase, on); }

TEngine TWindowSettings::Engine() {
  const std::string name = Settings().value(kEngine).toString().toStdString();
  // A stored text that names no engine falls back to the map.
  return EngineNamed(name).value_or(TEngine::Map);
}

void TWindowSettings::SetEngine(TEngine engine) {
  Settings().setValue(kEngine, QString::fromUtf8(EngineName(engine)));
}

}  // namespace swaylab
