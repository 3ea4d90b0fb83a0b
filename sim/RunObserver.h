/// \brief What a run tells whoever watches it: its section steps and its progress.
#pragma once

#include <cstdint>

#include "SectionStep.h"

namespace swaylab {

/// The run calls these on its own thread, in step order. Faults are raised to the caller of
/// the run, after everything before them was reported.
class TRunObserver {
 public:
  virtual ~TRunObserver() = default;

  /// A step that lies on the section (after the skipped steps), with its pixel.
  virtual void OnSectionStep(const TSectionStep& step) = 0;

  /// The progress value Round(i / TotalSteps * 100), whenever it may have changed, and at
  /// least every ProgressHeartbeat() steps when that is positive. The run's stop token is
  /// checked right after each call.
  virtual void OnProgress(int percent) { (void)percent; }
  virtual std::int64_t ProgressHeartbeat() const { return 0; }
};

}  // namespace swaylab
