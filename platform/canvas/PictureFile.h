/// \brief A picture's file in any of its formats: PNG at a chosen resolution, or a PDF page
/// whose lines, texts and points stay sharp at any size.
#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <string>

#include "runtime/PictureKind.h"

class QPainter;

namespace swaylab {

/// A picture that can be drawn on any device.
struct TPictureDrawing {
  /// Its size in logical pixels: a PDF page of this size at 96 to the inch.
  QSize Size;
  /// Paints the whole picture, its ground too, in logical pixels. `devicePixelRatio` is the
  /// device's pixels per logical pixel, 0 on a PDF page.
  std::function<void(QPainter& painter, double devicePixelRatio)> Paint;
  /// The picture at one device pixel per logical pixel, pixel for pixel as it has always been
  /// drawn: a PNG at scale 1 is this image. Without it, Paint draws that PNG too.
  std::function<QImage()> Image = {};
};

/// The drawing as it is now, for a window that goes on while the user chooses a file: its
/// strokes kept as on a PDF page (in a QPicture) and its image at scale 1 made now. What it drew
/// may change or go afterwards.
TPictureDrawing Snapshot(const TPictureDrawing& drawing);

/// The file's bytes: a PNG of Size × PngScale device pixels, whose resolution says 96 × scale
/// dots per inch, so that it prints at the same size; or a one-page PDF named `title`. A PDF
/// written under SOURCE_DATE_EPOCH bears that date, so that the same command writes the same
/// bytes.
std::string PictureBytes(const TPictureDrawing& drawing, const TPictureKind& kind,
                         const QString& title);

/// Whether a painter draws on a PDF page, or keeps strokes for one (where points are best drawn
/// as shapes, not pixels).
bool PaintsVectors(const QPainter& painter);

}  // namespace swaylab
