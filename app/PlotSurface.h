/// \brief The main window's plot: the image the window shows and the picture it saves, which
/// runs draw into at once.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <memory>

#include "platform/canvas/ImageCanvas.h"
#include "platform/canvas/PictureFile.h"
#include "plot/CanvasRecording.h"

namespace swaylab {

class TTeeCanvas;

/// The window's drawing — the ground (maroon, the plot's frame, the labels and the hint line)
/// with whatever runs drew on it — and the saved picture, 782 x 660: the same drawing on the
/// plot's own ground and title, without the labels and controls around it.
class TPlotSurface {
 public:
  TPlotSurface();
  ~TPlotSurface();
  TPlotSurface(const TPlotSurface&) = delete;
  TPlotSurface& operator=(const TPlotSurface&) = delete;

  /// What runs draw on: both images at once.
  TCanvas& Canvas();
  /// The window's drawing, at least as large as the design, so that nothing drawn is lost
  /// while the window is smaller.
  const QImage& Shown() const { return shown_; }
  /// The picture that Save picture writes (without its caption).
  const QImage& Picture() const { return picture_; }
  /// The same picture for a PDF or a larger PNG (PictureFile.h): its ground and title drawn
  /// again, then the runs' strokes. It draws the surface as it is when drawn.
  TPictureDrawing Drawing() const;

  /// Grows the window's drawing to cover `size`; what is drawn stays.
  void Cover(const QSize& size);
  /// Paints both grounds again over everything runs drew.
  void Clear();

 private:
  void PaintShownGround(const QRect& area);
  void PaintPictureGround();

  QImage shown_;
  std::unique_ptr<TImageCanvas> shownCanvas_;
  QImage picture_;
  std::unique_ptr<TImageCanvas> pictureCanvas_;
  TCanvasRecording runStrokes_;  // what runs drew on the picture since it was last cleared
  std::unique_ptr<TTeeCanvas> pictureDrawing_;  // the picture's image and runStrokes_
  std::unique_ptr<TTeeCanvas> drawing_;         // runs draw into both images through it
};

}  // namespace swaylab
