/// \brief The one way to start the sweep engine: values in lockstep groups on worker threads.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "SweepValues.h"
#include "ThreadedSweep.h"

namespace swaylab {

/// The field texts of the sweep's i-th value.
using TValueTexts = std::function<TFieldTexts(std::size_t value)>;

/// Runs `count` values on `threads` worker threads, `width` consecutive values advanced together
/// on each (RunValues), or each value alone on the single run's path when `width` is 1. On the
/// equation's engine the values always go in groups of kOdeGroupWidth, its lanes. The
/// results come back in the order of the values from Next(), and are the same bits for any
/// width and any number of threads. Values in chains (options.ChainLength) go in whole chains
/// (RunChainedValues). `texts` is called from the worker threads and must stay
/// valid while the engine lives.
std::unique_ptr<TThreadedSweep> StartSweepEngine(std::size_t count, int threads, int width,
                                                 TValueTexts texts, const TValueOptions& options);

}  // namespace swaylab
