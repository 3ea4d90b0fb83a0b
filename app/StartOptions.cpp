/*
 * Answers --help and --version on the given stream before any window is needed. AnswerStartOptions
 * returns an exit status when it has answered, and no value when neither option is present, which
 * leaves the start to the caller. The key table in the usage text comes from kWindowKeys.
 */
#include "StartOptions.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "KeyList.h"

namespace swaylab {
namespace {

std::string Usage() {
  std::string usage =
      "Usage: swaylab [--help] [--version]\n"
      "Simulates a damped pendulum driven by a periodic force and draws its Poincare\n"
      "section in a window: edit the ten parameters on the right and press Run.\n"
      "\n"
      "In the window (the menu bar holds every action; F1 opens the help):\n";
  for (const TKeyHelp& key : kWindowKeys) {
    constexpr std::size_t kColumn = 27;
    usage += "  ";
    usage += key.Keys;
    // Pads the keys to 27 characters so that the descriptions line up: "Esc" gets 24 blanks. Keys
    // of 27 or more still get one blank, and the test keeps the unsigned subtraction from
    // wrapping.
    usage += std::string(key.Keys.size() < kColumn ? kColumn - key.Keys.size() : 1, ' ');
    usage += key.What;
    usage += '\n';
  }
  usage +=
      "\n"
      "The same simulation without a window:\n"
      "  swaylab-section            write the section as CSV, and a picture\n"
      "  swaylab-sweep              sweep one parameter: bifurcation diagrams\n"
      "  swaylab-basins             the basins of attraction\n"
      "See their --help, and the manual pages swaylab(1), swaylab-section(1),\n"
      "swaylab-sweep(1) and swaylab-basins(1).\n";
  return usage;
}

/// 0 when the answer reached `out`, else 1 with the system's reason on `err`.
int Finish(std::FILE* out, std::FILE* err) {
  // Output is buffered, so a full disk may show only at the flush; ferror also catches a write
  // that failed earlier, whose result the callers do not check.
  if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
  std::fprintf(err, "swaylab: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

std::optional<int> AnswerStartOptions(int argc, const char* const* argv, std::FILE* out,
                                      std::FILE* err) {
  // The first option recognised wins and ends the scan, so "--version --help" prints just the
  // version. Other arguments are passed over without a message.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      const std::string usage = Usage();
      std::fwrite(usage.data(), 1, usage.size(), out);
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
