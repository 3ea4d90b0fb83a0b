#include "RecordedPicture.h"

#include <QPainter>

#include "PainterCanvas.h"

namespace swaylab {

TPictureDrawing RecordedDrawing(const QImage& image, const TCanvasRecording& strokes) {
  return {image.size(),
          [&image, &strokes](QPainter& painter, double devicePixelRatio) {
            // Strokes that were not all kept would miss some: the image stands in for them.
            if (!strokes.Complete()) {
              painter.drawImage(image.rect(), image);
              return;
            }
            TPainterCanvas canvas(painter, image.rect(), devicePixelRatio);
            strokes.Replay(canvas);
          },
          [&image] { return image; }};
}

}  // namespace swaylab
