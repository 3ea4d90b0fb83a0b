/// \brief Where the parts of a bifurcation diagram lie in a picture of any size, and the scales
/// that map the results into them.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include "DiagramResults.h"
#include "platform/canvas/DiagramAxes.h"

namespace swaylab {

/// What a picture holds besides the diagram's frame.
struct TDiagramParts {
  bool Titled = false;  // a title above and a caption of the fixed parameters below
  bool Strip = true;    // the strip of λ₁ under the diagram
};

/// Where the parts of a diagram lie, in logical pixels.
struct TDiagramLayout {
  QRect Diagram;  // the points' frame
  QRect Strip;    // the λ₁ strip's frame, under it; empty when the picture has none
  bool Titled = false;

  bool HasStrip() const { return !Strip.isEmpty(); }
  /// The foot of the lowest frame: the parameter's tick labels and name go under it.
  int Foot() const { return HasStrip() ? Strip.bottom() : Diagram.bottom(); }
};

/// How a picture of `size` is laid out for text in `font`. Without the strip, the diagram
/// takes its room.
TDiagramLayout DiagramLayout(QSize size, const QFont& font, TDiagramParts parts = {});

/// The diagram's scale: the parameter across; up, the range chosen by a zoom, or the levels the
/// columns reach with a margin (in steps of 1/64 of the points' range, so that it changes
/// seldom while columns come).
TDiagramScale DiagramScale(const TDiagramLayout& layout, const TDiagramResults& results);
/// The strip's scale: the parameter across, λ₁ up (0 always inside).
TDiagramScale StripScale(const TDiagramLayout& layout, const TDiagramResults& results);

/// The width in device pixels of one column's points: the room between columns, from one pixel
/// to two logical pixels.
int ColumnWidth(const TDiagramScale& scale, int count, double pixelRatio);

}  // namespace swaylab
