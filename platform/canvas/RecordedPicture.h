/// \brief A picture drawn pixel by pixel on a canvas, kept as its strokes as well: its PNG at
/// scale 1 is the image, any other file is the strokes drawn again.
#pragma once

#include <QImage>

#include "PictureFile.h"
#include "plot/CanvasRecording.h"

namespace swaylab {

/// The drawing of `image` and `strokes`, which must outlive it: the strokes drawn on a painter
/// canvas over the picture's area, or the image itself where the strokes are incomplete.
TPictureDrawing RecordedDrawing(const QImage& image, const TCanvasRecording& strokes);

}  // namespace swaylab
