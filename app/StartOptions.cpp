#include "StartOptions.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace swaylab {
namespace {

constexpr std::string_view kUsage =
    "Usage: swaylab [--help] [--version]\n"
    "Simulates a damped pendulum driven by a periodic force and draws its Poincare\n"
    "section in a window: edit the ten parameters on the right and press Run.\n"
    "\n"
    "In the window:\n"
    "  Run, or Enter in a field   run with the parameters of the fields\n"
    "  Esc                        stop the run\n"
    "  Clear                      wipe the drawing\n"
    "  left click in the plot     take the state under the mouse as the start\n"
    "  right click on the plot    presets of known regimes, saving and copying\n"
    "  Ctrl+S                     save the picture as PNG\n"
    "  Ctrl+Shift+S               save the section's rows as CSV\n"
    "  Ctrl+C                     copy the picture\n"
    "  Exit, or closing           end the program, even during a run\n"
    "\n"
    "The same simulation without a window:\n"
    "  swaylab-section            write the section as CSV, and a picture\n"
    "  swaylab-sweep              sweep one parameter: bifurcation diagrams\n"
    "See their --help, and the manual pages swaylab(1), swaylab-section(1) and\n"
    "swaylab-sweep(1).\n";

/// 0 when the answer reached `out`, else 1 with the system's reason on `err`.
int Finish(std::FILE* out, std::FILE* err) {
  if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
  std::fprintf(err, "swaylab: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

std::optional<int> AnswerStartOptions(int argc, const char* const* argv, std::FILE* out,
                                      std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fwrite(kUsage.data(), 1, kUsage.size(), out);
      return Finish(out, err);
    }
    if (argument == "--version") {
      std::fprintf(out, "swaylab %s\n", SWAYLAB_VERSION);
      return Finish(out, err);
    }
  }
  return std::nullopt;
}

}  // namespace swaylab
