/*
 * Chooses how the threaded sweep runs its values: in whole chains, one by one, or in lockstep
 * groups. In each case a worker asks for the texts of its values, runs them and hands the results
 * over under their sweep index.
 */
#include "SweepEngine.h"

#include <utility>
#include <vector>

#include "ode/OdeGroup.h"

namespace swaylab {

std::unique_ptr<TThreadedSweep> StartSweepEngine(std::size_t count, int threads, int width,
                                                 TValueTexts texts, const TValueOptions& options) {
  // The equation's engine has its own number of lanes, so the caller's width is overridden before
  // any path is chosen.
  if (options.Engine.Engine == TEngine::Ode) width = kOdeGroupWidth;
  // Chains are tested before the width, so they take this path even when the width is 1.
  if (options.ChainLength > 1) {
    // Whole chains on each thread, in lanes.
    return std::make_unique<TThreadedSweep>(
        count, threads, width,
        [texts = std::move(texts), options](std::size_t first, std::size_t n, std::stop_token stop,
                                            const TValueDelivery& deliver) {
          std::vector<TFieldTexts> group;
          group.reserve(n);
          for (std::size_t i = first; i < first + n; ++i) group.push_back(texts(i));
          // The runner numbers results within the group; adding first restores the sweep's index.
          // In a group that starts at 8, its result 3 is value 11.
          RunChainedValues(group, options, stop, [&](std::size_t k, TValueResult&& result) {
            deliver(first + k, std::move(result));
          });
        },
        options.ChainLength);
  }
  if (width <= 1) {
    // The callable owns its copies of the texts function and the options, since it runs on workers
    // after this function has returned.
    return std::make_unique<TThreadedSweep>(
        count, threads, [texts = std::move(texts), options](std::size_t i, std::stop_token stop) {
          return RunValue(texts(i), options, stop);
        });
  }
  return std::make_unique<TThreadedSweep>(
      count, threads, width,
      [texts = std::move(texts), options](std::size_t first, std::size_t n, std::stop_token stop,
                                          const TValueDelivery& deliver) {
        std::vector<TFieldTexts> group;
        group.reserve(n);
        for (std::size_t i = first; i < first + n; ++i) group.push_back(texts(i));
        RunValues(group, options, stop, [&](std::size_t k, TValueResult&& result) {
          deliver(first + k, std::move(result));
        });
      });
}

}  // namespace swaylab
