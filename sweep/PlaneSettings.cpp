/*
 * Checks a plane's settings while constructing it and then gives the texts of any point's run. The
 * checks depend on each other: the axes must differ before the second range is converted, and the
 * first axis is checked with a value from that range in place. The members are therefore declared
 * in the order settings_, up_, across_, which is the order in which C++ initialises them.
 */
#include "PlaneSettings.h"

namespace swaylab {

namespace {
// Returns its argument so that the check can run inside the initialiser of settings_, ahead of the
// other members.
const TPlaneSettings& DistinctAxes(const TPlaneSettings& settings) {
  if (settings.Across.Varied == settings.Varied2)
    throw EPlaneError(TPlaneRefusal::SameParameter,
                      "the two axes vary the same parameter, " +
                          std::string(ParameterName(settings.Varied2)) +
                          ": choose two different ones");
  return settings;
}

/// The first axis's sweep, with the second axis's first value in its field.
TSweepSettings AcrossAtFirstRow(const TPlaneSettings& settings, const TSweepRange& up) {
  TSweepSettings across = settings.Across;
  // The text given for the second axis's field is never used by a point, so it is replaced before
  // the sweep is checked; otherwise a leftover text that does not convert would refuse a good
  // plane.
  across.Texts[static_cast<std::size_t>(settings.Varied2)] = up.Text(0);
  return across;
}
}  // namespace

TCheckedPlane::TCheckedPlane(const TPlaneSettings& settings)
    : settings_(DistinctAxes(settings)),
      up_(CheckedRange<ESecondAxisError>(settings.Varied2, settings.From2, settings.To2,
                                         settings.Count2)),
      across_(AcrossAtFirstRow(settings, up_)) {
  // The limit itself is allowed: 2048 × 2048 is 4194304 points and passes, 2049 × 2048 is refused.
  if (Points() > kMaxPlanePoints)
    throw EPlaneError(TPlaneRefusal::TooManyPoints,
                      "a plane of " + std::to_string(Count()) + " × " + std::to_string(Count2()) +
                          " points is more than the " + std::to_string(kMaxPlanePoints) +
                          " that one computation takes");
  if (settings.Continuation && settings.Across.Engine.Engine != TEngine::Ode)
    throw EPlaneError(
        TPlaneRefusal::ContinuationOnMap,
        "continuation hands on the equation's state at the drive's phase 0: the map's cannot be "
        "handed on exactly (use the ode engine)");
}

// With Count 3, point 4 is i = 1, j = 1: the first axis's second value, then the second axis's
// second value written over the first-row text that across_ holds.
TFieldTexts TCheckedPlane::Texts(std::size_t point) const {
  const int i = static_cast<int>(point % static_cast<std::size_t>(Count()));
  const int j = static_cast<int>(point / static_cast<std::size_t>(Count()));
  TFieldTexts texts = across_.Texts(i);
  texts[static_cast<std::size_t>(settings_.Varied2)] = up_.Text(j);
  return texts;
}

}  // namespace swaylab
