/// \brief The main window's keys and mouse actions: one list for `swaylab --help` and the help
/// window.
#pragma once

#include <array>
#include <string_view>

namespace swaylab {

// One row of the help. Both members are views that own no text: they need literals or other
// storage that outlives the row.
struct TKeyHelp {
  std::string_view Keys;
  std::string_view What;
};

// The size is written out: a seventeenth row does not compile until 16 is raised, and a row
// removed without lowering it leaves an empty one at the end. The usage text prints the rows in
// this order.
inline constexpr std::array<TKeyHelp, 16> kWindowKeys = {{
    {"Run, or Enter in a field", "run with the parameters of the fields"},
    {"Esc", "stop the run"},
    {"Clear", "wipe the drawing"},
    {"left click in the plot", "take the state under the mouse as the start"},
    {"right click on the plot", "the plot's menu: presets, saving, windows, engine"},
    {"Ctrl+R", "continue the last run from where it ended"},
    {"Ctrl+S", "save the picture as PNG"},
    {"Ctrl+Shift+S", "save the section's rows as CSV"},
    {"Ctrl+C", "copy the picture"},
    {"Ctrl+M", "open the motion window"},
    {"Ctrl+B", "open the bifurcation window"},
    {"Ctrl+Shift+A", "open the basins window"},
    {"Ctrl+Shift+P", "open the parameter-plane window"},
    {"F1", "open the help"},
    {"click the measures line", "open the help on what the measures mean"},
    {"Exit, or closing", "end the program, even during a run"},
}};

}  // namespace swaylab
