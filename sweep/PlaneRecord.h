/// \brief The words of a parameter plane: the command that makes its outputs, its record and its
/// caption.
#pragma once

#include <string>
#include <vector>

#include "PlaneSettings.h"
#include "runtime/PictureKind.h"
#include "sim/RunMetadata.h"

namespace swaylab {

/// The files a plane writes, as given to swaylab-sweep.
struct TPlaneOutputs {
  std::string Measures, Picture, Record;  // empty when not asked for
  TPictureKind PictureKind;               // how the picture was asked for
};

/// The arguments of swaylab-sweep (without the program's name) that compute the same plane and
/// write the same outputs, every text with ".": both axes, the fixed parameters in reading
/// order, the options, then the outputs.
std::vector<std::string> PlaneArguments(const TPlaneSettings& settings,
                                        const TPlaneOutputs& outputs);

/// How the plane was made, with the command that makes its outputs again in any locale.
TRunMetadata PlaneRecord(const TPlaneSettings& settings, const TPlaneOutputs& outputs);

/// The fixed parameters that change the points, then both ranges: a picture's caption.
std::string PlaneCaption(const TPlaneSettings& settings);

}  // namespace swaylab
