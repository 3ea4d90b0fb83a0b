/// \brief The one painter of a bifurcation diagram and its λ₁ strip, at any size: the
/// bifurcation window's screen and saved pictures, and swaylab-sweep --png.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

#include "DiagramLayout.h"
#include "DiagramResults.h"
#include "platform/canvas/PictureFile.h"
#include "sim/RunMeasures.h"

class QPainter;

namespace swaylab {

/// The colour of a value's verdict, for its dot in the strip and in the legend.
QColor VerdictColour(TVerdict verdict);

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
/// results when there is none. A titled picture with a strip gets a legend of the verdicts'
/// colours. Without results, only the frames and `hint` inside.
void PaintDiagram(QPainter& painter, const TDiagramLayout& layout, const TDiagramResults* results,
                  const QImage* points, const QString& hint = {});

/// A whole picture of `size` logical pixels at `pixelRatio`, its texts in `font`.
QImage DiagramPicture(QSize size, double pixelRatio, const QFont& font,
                      const TDiagramResults* results, TDiagramParts parts);

/// The pictures for a page or a slide: the window's "Save picture at 1200 × 800" and
/// swaylab-sweep --png, titled, in DiagramFont().
inline constexpr QSize kDesignSize(1200, 800);
/// The levels of swaylab-sweep's diagram: at least two per pixel row of the design picture's
/// diagram, with or without the strip, and fixed, so that the picture never depends on where
/// it was drawn.
inline constexpr int kDesignLevels = 2048;
QFont DiagramFont();
/// The picture of kDesignSize; `strip` adds the strip of λ₁ (of results that have measures).
QImage DesignPicture(const TDiagramResults* results, bool strip = true);

/// The same pictures for any file (PictureFile.h): `results` must outlive the drawing. On a PDF
/// page the points are shapes; a PNG at scale 1 is the picture above, pixel for pixel.
TPictureDrawing DiagramDrawing(QSize size, const QFont& font, const TDiagramResults* results,
                               TDiagramParts parts);
TPictureDrawing DesignDrawing(const TDiagramResults* results, bool strip = true);

}  // namespace swaylab
