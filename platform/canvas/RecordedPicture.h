/// \brief A picture drawn pixel by pixel on a canvas, kept as its strokes as well: its PNG at
/// scale 1 is the image, any other file is the strokes drawn again.
#pragma once

#include <QImage>
#include <functional>

#include "PictureFile.h"
#include "plot/CanvasRecording.h"

namespace swaylab {

/// What a picture draws before its recorded strokes, on the canvas they are drawn on (and on
/// its painter, at its device pixel ratio): a ground that was not recorded.
using TGroundPainter =
    std::function<void(TCanvas& canvas, QPainter& painter, double devicePixelRatio)>;

/// The drawing of `image` and `strokes`, which must outlive it: `ground`, when given, then the
/// strokes drawn on a painter canvas over the picture's area; or the image itself where the
/// strokes are incomplete.
TPictureDrawing RecordedDrawing(const QImage& image, const TCanvasRecording& strokes,
                                TGroundPainter ground = {});

}  // namespace swaylab
