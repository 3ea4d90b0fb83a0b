/*
 * Runs the points of a plane across threads and processes and gathers them on rank 0. The other
 * ranks only send their results and return; rank 0 takes the results in order of k, shows
 * progress, then writes the files asked for. An interruption or a stopped peer ends the gathering
 * early, but the files are still written from the points that arrived.
 */
#include "PlaneRun.h"

#include <chrono>
#include <string>

#include "SweepDistribution.h"
#include "cmdline/CommandLine.h"
#include "cmdline/ProgressLine.h"
#include "planepicture/PlanePicture.h"
#include "platform/canvas/GuiApplication.h"
#include "runtime/Interruption.h"
#include "sweep/Plane.h"
#include "sweep/SweepProgress.h"
#include "tools/mpi/PeerStop.h"

namespace swaylab {
namespace {

std::string ProgressText(std::size_t done, std::size_t count, double elapsed, double fraction) {
  std::string text = std::to_string(done) + " of " + std::to_string(count) + " points, " +
                     FormatDuration(elapsed) + " elapsed";
  if (const auto left = SecondsLeft(elapsed, fraction))
    text += ", " + FormatDuration(*left) + " left";
  return text;
}

// The rows of each point are not kept, since the plane's outputs are made from the measures.
TValueOptions PointOptions(const TSweepOptions& options, const TPlaneOrder& order) {
  return {.Section = options.Section,
          .Measure = true,
          .Engine = options.Engine,
          .KeepRows = false,
          .ChainLength = order.ChainLength()};
}

}  // namespace

int RunPlane(const TSweepOptions& options, const TCheckedPlane& plane, TPlaneFiles& files,
             std::FILE* err, TProcessTransport& transport) {
  const std::stop_token interrupt = InterruptionToken();
  const TPlaneOrder order(plane);
  // Work is numbered by k, and the order maps k to a point of the plane. The order is copied into
  // the callback, but the plane is held by reference and must outlive the distribution.
  TSweepDistribution distribution(
      plane.Points(), options.Threads, options.Width,
      [&plane, order](std::size_t k) { return plane.Texts(order.PointOf(k)); },
      PointOptions(options, order), transport);
  // Declared after the distribution, so it is destroyed first and cannot call into one that is
  // gone.
  const std::stop_callback stopPoints(interrupt, [&distribution] { distribution.RequestStop(); });
  if (transport.Rank() != 0) {
    distribution.SendAll(interrupt);
    if (!interrupt.stop_requested()) return kExitDone;
    // Rank 0 may be waiting for results from this process; the announcement lets that wait end.
    transport.AnnounceStop();
    return InterruptedExitStatus();
  }

  TPlaneResults results(plane);
  TProgressLine progress(err);
  const auto started = std::chrono::steady_clock::now();
  const auto showProgress = [&] {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The larger of two estimates: with 50 of 200 points taken and an own fraction of 0.3,
    // max(0.25, 0.3) shows 0.3.
    const double fraction =
        std::max(static_cast<double>(results.Done()) / plane.Points(), distribution.OwnFraction());
    progress.Show(ProgressText(results.Done(), plane.Points(), elapsed, fraction));
  };
  const std::function<void()> whileWaiting =
      progress.Active() ? std::function<void()>(showProgress) : nullptr;
  showProgress();
  std::size_t faulted = 0;
  for (std::size_t k = 0; k < plane.Points(); ++k) {
    std::optional<TValueResult> result = distribution.Next(k, interrupt, whileWaiting);
    // Interrupted: the points done stay; the rest are left out.
    if (!result) break;
    // The fault is counted before the result is moved away; a faulted point is still added.
    if (!result->Fault.empty()) ++faulted;
    results.Add(std::move(*result));
    // Redraws after every 64th point: k = 63, 127 and so on.
    if (progress.Active() && k % 64 == 63) showProgress();
  }
  progress.Clear();
  distribution.RequestStop();

  int status = kExitDone;
  if (const auto peer = PeerStoppedAlone(transport, interrupt)) {
    ReportError(err, kSweepToolName,
                ProcessName(*peer, transport.Size()) + " was stopped: the plane holds " +
                    std::to_string(results.Done()) + " of its " + std::to_string(plane.Points()) +
                    " points");
    status = kExitFailed;
  }
  if (faulted > 0) {
    ReportError(err, kSweepToolName,
                std::to_string(faulted) + (faulted == 1 ? " point" : " points") +
                    " faulted: black in the picture, nan in the measures");
    status = kExitFailed;
  }
  if (files.WantsMeasures() && !files.CommitMeasures(results.MeasuresCsv(), err))
    status = kExitFailed;
  if (files.WantsPicture() && !files.CommitPicture(PlaneDrawing(results), err))
    status = kExitFailed;
  if (files.WantsRecord()) {
    const TRunMetadata record = PlaneRecord(plane.Settings(), files.Names());
    ReportRecordWarning(err, kSweepToolName, record);
    if (!files.CommitRecord(RunMetadataJson(record), err)) status = kExitFailed;
  }
  // An earlier failure keeps its status; the interrupted status replaces only a clean one.
  if (status == kExitDone && interrupt.stop_requested()) status = InterruptedExitStatus();
  // Points are lacking though this process was not interrupted, so the whole job is ended. The
  // messages are flushed first, because ending an MPI job aborts this process too.
  if (!results.Complete() && transport.Size() > 1 && !interrupt.stop_requested()) {
    std::fflush(err);
    transport.EndJob(status);
  }
  return status;
}

}  // namespace swaylab
