/// \brief What every program with widgets does right after creating its QApplication.
#pragma once

namespace swaylab {

/// Keeps the C functions' numbers in "C" notation (Qt sets the user's locale), sets the
/// floating-point unit and loads the program's fonts.
void PrepareWidgetProgram();

}  // namespace swaylab
