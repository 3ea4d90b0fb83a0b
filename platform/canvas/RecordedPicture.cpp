#include "RecordedPicture.h"

#include <QPainter>

#include "PainterCanvas.h"

namespace swaylab {

TPictureDrawing RecordedDrawing(const QImage& image, const TCanvasRecording& strokes,
                                TGroundPainter ground) {
  return {
      image.size(),
      [&image, &strokes, ground = std::move(ground)](QPainter& painter, double devicePixelRatio) {
        // Strokes that were not all kept would miss some: the image stands in for them.
        if (!strokes.Complete()) {
          painter.drawImage(image.rect(), image);
          return;
        }
        TPainterCanvas canvas(painter, image.rect(), devicePixelRatio);
        if (ground) ground(canvas, painter, devicePixelRatio);
        strokes.Replay(canvas);
      },
      [&image] { return image; }};
}

}  // namespace swaylab
