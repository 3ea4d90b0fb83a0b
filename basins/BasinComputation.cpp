/*
 * Computes a basin in two stages: each share of the grid is run on worker threads, then the shares
 * are joined and their attractors numbered. Workers draw starts from one atomic counter and report
 * orbits to one catalogue, so the numbers in a share follow the order of finding and can change
 * from run to run. JoinBasinShares matches the shares' attractors in a second catalogue, and
 * Canonicalize replaces the provisional numbers by ones that depend on the orbits alone.
 * ComputeBasin is the case of a single share.
 */
#include "BasinComputation.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>

#include "BasinLanes.h"
#include "ode/VectorPath.h"

namespace swaylab {
namespace {

/// Numbers the catalogue's attractors in their canonical order and relabels the starts.
void Canonicalize(TBasin& basin, const TAttractorCatalogue& catalogue) {
  const auto& entries = catalogue.Entries();
  // Numbers too large for a label were cut to kMostAttractors before they got here, so this must
  // throw before such a label is used as an index.
  if (entries.size() > static_cast<std::size_t>(kMostAttractors))
    throw EBasinError("more than " + std::to_string(kMostAttractors) +
                      " attractors: the basin cannot tell them apart");
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return AttractorBefore(entries[a].Orbit, entries[b].Orbit);
  });
  // Inverts the sorted order: if order is {2, 0, 1}, the attractor found third gets label 0, the
  // first 1 and the second 2.
  std::vector<std::int16_t> label(entries.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    label[order[k]] = static_cast<std::int16_t>(k);
    basin.Attractors.push_back({static_cast<int>(k), entries[order[k]].Orbit, 0});
  }
  for (std::int16_t& l : basin.Labels) {
    if (l == kUnresolved) {
      ++basin.Unresolved;
      continue;
    }
    l = label[static_cast<std::size_t>(l)];
    ++basin.Attractors[static_cast<std::size_t>(l)].Starts;
  }
}

}  // namespace

TBasinShare ComputeBasinShare(const TBasinSettings& settings, TGridShare share, int threads,
                              const TBasinWatch& watch) {
  CheckBasinSettings(settings);
  const std::int64_t count = static_cast<std::int64_t>(settings.Cells) * settings.Cells;
  const std::int64_t mine = share.StartsOf(count);
  TBasinShare result;
  result.Found.assign(static_cast<std::size_t>(mine), kUnresolved);
  const TDriveGrid grid(settings.Parameters.DriveFrequency, settings.Parameters.SectionPosition,
                        settings.StepsPerPeriod);
  const TVectorPath path = ActiveVectorPath();
  TAttractorCatalogue catalogue;
  std::atomic<std::int64_t> next{0}, done{0}, periods{0};
  std::mutex mutex;
  std::condition_variable finished;
  int running = std::max(threads, 1);
  const auto work = [&] {
    TBasinLanes lanes(settings, grid, path, kBasinLanes);
    const std::int64_t ran = lanes.Run(
        [&]() -> std::int64_t {
          // Share 1 of 3 gets starts 1, 4, 7 and so on; -1 tells a lane that none are left.
          const std::int64_t i = next.fetch_add(1);
          return i < mine ? share.Index + i * share.Of : -1;
        },
        [&](std::int64_t start, const TAttractorOrbit* orbit) {
          // Undoes the mapping above: start 7 of share 1 of 3 goes to (7 - 1) / 3 = 2. Each start
          // has its own element, so the threads write without a lock.
          std::int16_t& found =
              result.Found[static_cast<std::size_t>((start - share.Index) / share.Of)];
          if (orbit != nullptr)
            found =
                static_cast<std::int16_t>(std::min(catalogue.Add(*orbit, start), kMostAttractors));
          if (watch.Ended) watch.Ended(start, found);
          done.fetch_add(1, std::memory_order_relaxed);
        },
        watch.Stop);
    periods += ran;
    const std::lock_guard lock(mutex);
    --running;
    finished.notify_all();
  };
  {
    // Leaving this block joins the threads, so the totals and the catalogue are read only after
    // the last worker has ended.
    std::vector<std::jthread> workers;
    for (int t = 0; t < std::max(threads, 1); ++t) workers.emplace_back(work);
    std::unique_lock lock(mutex);
    while (running > 0) {
      if (!watch.Waiting) {
        finished.wait(lock, [&] { return running == 0; });
        break;
      }
      finished.wait_for(lock, std::chrono::milliseconds(250), [&] { return running == 0; });
      // Waiting runs without the lock, so a slow callback does not keep finishing workers from
      // counting themselves out.
      lock.unlock();
      watch.Waiting(done.load());
      lock.lock();
    }
  }
  result.Periods = periods.load();
  // After a stop, starts still in the lanes or not yet drawn are missing from done.
  result.Complete = done.load() == mine;
  result.Attractors = catalogue.Entries();
  return result;
}

TBasin JoinBasinShares(const TBasinSettings& settings, const std::vector<TBasinShare>& shares) {
  TBasin basin;
  basin.Settings = settings;
  const std::int64_t count = static_cast<std::int64_t>(settings.Cells) * settings.Cells;
  basin.Labels.assign(static_cast<std::size_t>(count), kUnresolved);
  basin.Complete = true;
  // Each attractor is described by the orbit of its first start in the grid's order, whichever
  // share found it: the catalogue keeps the orbit of the lowest start given.
  TAttractorCatalogue catalogue;
  const int of = static_cast<int>(shares.size());
  for (int index = 0; index < of; ++index) {
    const TBasinShare& share = shares[static_cast<std::size_t>(index)];
    // Maps the share's own attractor numbers to those of the joint catalogue.
    std::vector<int> number;
    for (const auto& entry : share.Attractors)
      number.push_back(std::min(catalogue.Add(entry.Orbit, entry.FirstStart), kMostAttractors));
    // Element i of share `index` is start index + i * of, so the shares must be passed in the
    // order of their index. Unresolved starts keep the label assigned above.
    for (std::size_t i = 0; i < share.Found.size(); ++i)
      if (share.Found[i] != kUnresolved)
        basin.Labels[static_cast<std::size_t>(index) + i * static_cast<std::size_t>(of)] =
            static_cast<std::int16_t>(number[static_cast<std::size_t>(share.Found[i])]);
    basin.Periods += share.Periods;
    basin.Complete = basin.Complete && share.Complete;
  }
  Canonicalize(basin, catalogue);
  return basin;
}

TBasin ComputeBasin(const TBasinSettings& settings, int threads, const TBasinWatch& watch) {
  return JoinBasinShares(settings, {ComputeBasinShare(settings, {}, threads, watch)});
}

}  // namespace swaylab
