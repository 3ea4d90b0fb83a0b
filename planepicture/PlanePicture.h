/// \brief The painter of a parameter plane at any size: each point a cell coloured by its
/// period, rotation and λ₁, the axes with the parameters' names and ranges, the title, the
/// caption and the legend. For swaylab-sweep --png, and for a window that shows a plane.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include "platform/canvas/PictureFile.h"
#include "sweep/Plane.h"

class QPainter;

namespace swaylab {

/// Fills `image`, which covers the plane's frame, with one cell per point: the first axis
/// across (its values left to right in increasing order), the second up. Cell edges fall on
/// whole pixels, so neighbouring cells never overlap.
void PaintPlanePoints(QImage& image, const TPlaneResults& results);

/// The rectangle of the plane's frame in a picture of `size` drawn in the painter's font.
QRect PlaneFrame(QSize size, const QFont& font);

/// Paints the whole picture on a white ground: the cells, the frame, the ticks and the
/// parameters' names, the title and caption, and the legend at the right.
void PaintPlane(QPainter& painter, QSize size, const TPlaneResults& results);

/// The picture of swaylab-sweep --png: 1200 × 800 pixels in the diagram's font.
inline constexpr QSize kPlanePictureSize(1200, 800);
QImage PlanePicture(const TPlaneResults& results);
/// The same picture for any file (PictureFile.h); `results` must outlive the drawing.
TPictureDrawing PlaneDrawing(const TPlaneResults& results);

}  // namespace swaylab
