/*
 * Checks a plane's settings, starts the engine on its points and adds each finished value to the
 * results as it is drained.
 */
#include "PlaneComputation.h"

#include "runtime/Processors.h"

namespace swaylab {

// The members are built in their declared order: drained_ comes last because its functions use the
// plane and the results.
TPlaneComputation::TPlaneComputation(const TPlaneSettings& settings, int threads)
    : plane_(std::make_unique<const TCheckedPlane>(settings)),
      results_(std::make_unique<TPlaneResults>(*plane_)),
      drained_({.Count = plane_->Points(),
                .Start =
                    [this, threads](TSweepProgress* progress) {
                      return StartPlaneEngine(*plane_,
                                              threads > 0 ? threads : UsableProcessorCount(),
                                              plane_->Settings().Across.Engine, progress);
                    },
                .Add = [this](TValueResult&& result) { results_->Add(std::move(result)); },
                .Done = [this] { return results_->Done(); }}) {}

TPlaneComputation::~TPlaneComputation() = default;

}  // namespace swaylab
