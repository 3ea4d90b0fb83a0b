/// \brief The layout of a computing window's centre: its settings on the left, scrolled
/// downwards only, beside the view, which takes the room the window gains.
#pragma once

class QMainWindow;
class QWidget;

namespace swaylab {

/// Puts `side` in a vertically scrolled area at least as wide as it wants, and that area and
/// `view` in a splitter whose view keeps its place: the window's central widget.
void SetSidePanelBeside(QMainWindow& window, QWidget* side, QWidget* view);

}  // namespace swaylab
