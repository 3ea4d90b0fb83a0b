/// \brief The program's faces: loading them, and the Qt font of a canvas font.
#pragma once

#include <QFont>

#include "plot/Canvas.h"

namespace swaylab {

/// Loads the program's fonts ("MS Sans Serif", "Tahoma") from Debian's fonts-wine where they
/// are installed; without them the fonts fall back to a plain sans-serif face. Needs a
/// QGuiApplication.
void LoadProgramFonts();

/// The Qt font for a TFont: a bitmap-like face without antialiasing, sized by its cell.
/// For a screen whose device pixels are not logical pixels, "MS Sans Serif" keeps its bitmap
/// strikes only where one of them (13, 16 or 20 pixels) fits the device's size exactly; a
/// bitmap glyph is never stretched, so elsewhere the font becomes the outline face "Tahoma"
/// of the same character height, which scales with the window.
QFont ToQFont(const TFont& font, double devicePixelRatio = 1.0);

}  // namespace swaylab
