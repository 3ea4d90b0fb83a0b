/// \brief swaylab-basins' picture: the basins in one colour per attractor, with axes and a
/// legend of the attractors.
#pragma once

#include <QImage>

#include "basins/Basin.h"
#include "platform/canvas/PictureFile.h"

namespace swaylab {

/// The colour of a label (kUnresolved is black).
QRgb BasinColour(int label);

/// The picture of a basin: a square frame of the starts (each start at least one pixel when
/// the grid has no more than 1200 across), θ0 across, ω0 up, and the legend to its right.
QImage BasinPicture(const TBasin& basin);

/// The same picture for any file (PictureFile.h); `basin` must outlive the drawing.
TPictureDrawing BasinDrawing(const TBasin& basin);

}  // namespace swaylab
