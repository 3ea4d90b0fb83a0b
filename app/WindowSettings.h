/// \brief The window's choices that last from one program start to the next.
#pragma once

#include "ode/Engine.h"

namespace swaylab {

/// Kept with QSettings in the user's configuration folder ($XDG_CONFIG_HOME/swaylab/
/// swaylab.conf, ~/.config by default); a setting that was never written reads as its default.
class TWindowSettings {
 public:
  /// "Section at the exact phase": runs take the drive phase passing the position instead of
  /// the cosine test. Off by default.
  static bool SectionAtExactPhase();
  static void SetSectionAtExactPhase(bool on);
  /// "Engine": what computes the runs of the main window and its windows. The map by default.
  static TEngine Engine();
  static void SetEngine(TEngine engine);
};

}  // namespace swaylab
