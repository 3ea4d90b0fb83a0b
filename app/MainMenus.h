/// \brief The main window's menu bar: the plot menu's actions, the windows, and the help.
#pragma once

class QMenuBar;

namespace swaylab {

class TForm1;

/// File, Run, Windows and Help, holding the form's own actions (the ones of its plot menu), so
/// that a key, a tick or an engine chosen in one shows in the other.
void FillMenuBar(QMenuBar& bar, const TForm1& form);

}  // namespace swaylab
