/// \brief Paints a bifurcation diagram with its λ₁ strip at any size: in the window, and in the
/// pictures it saves.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

#include "DiagramResults.h"
#include "platform/canvas/DiagramAxes.h"

class QPainter;

namespace swaylab {

/// Where the parts of a diagram lie, in logical pixels.
struct TDiagramLayout {
  QRect Diagram;  // the points' frame
  QRect Strip;    // the λ₁ strip's frame, under it
  bool Titled = false;
};

/// How a picture of `size` is laid out for text in `font`; a titled one (a saved picture) has
/// a title above and a caption of the fixed parameters below.
TDiagramLayout DiagramLayout(QSize size, const QFont& font, bool titled);

/// The diagram's scale: the parameter across; up, the range chosen by a zoom, or the levels the
/// columns reach with a margin (in steps of 1/64 of the points' range, so that it changes
/// seldom while columns come).
TDiagramScale DiagramScale(const TDiagramLayout& layout, const TDiagramResults& results);
/// The strip's scale: the parameter across, λ₁ up (0 always inside).
TDiagramScale StripScale(const TDiagramLayout& layout, const TDiagramResults& results);

/// The width in device pixels of one column's points: the room between columns, from one pixel
/// to two logical pixels.
int ColumnWidth(const TDiagramScale& scale, int count, double pixelRatio);

/// Paints the points of columns `first` onwards into `image`, which covers the diagram's frame
/// at `pixelRatio` device pixels per logical pixel.
void PaintColumns(QImage& image, const TDiagramScale& scale, double pixelRatio,
                  const TDiagramResults& results, int first);

/// The texts of a diagram.
struct TDiagramTexts {
  QString Across;   // the parameter's label
  QString Up;       // the vertical quantity
  QString Title;    // a titled picture's
  QString Caption;  // a titled picture's: the fixed parameters
};
TDiagramTexts DiagramTexts(const TDiagramSettings& settings);

/// Paints the frames, ticks, labels and the strip's curve on a white ground, and the points
/// from `points` (an image of the diagram's frame made by PaintColumns), or straight from the
/// results when there is none. Without results, only the frames and `hint` inside.
void PaintDiagram(QPainter& painter, const TDiagramLayout& layout, const TDiagramResults* results,
                  const QImage* points, const QString& hint = {});

/// A whole picture of `size` logical pixels at `pixelRatio`, its texts in `font`: what "Save
/// picture" writes.
QImage DiagramPicture(QSize size, double pixelRatio, const QFont& font,
                      const TDiagramResults* results, bool titled);

/// The font of the pictures of 1200 × 800, as swaylab-sweep's.
QFont DiagramFont();

}  // namespace swaylab
