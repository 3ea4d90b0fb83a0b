#include "BasinsTool.h"

#include <chrono>
#include <cinttypes>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BasinsOptions.h"
#include "BasinsPicture.h"
#include "basins/BasinComputation.h"
#include "basins/BasinShareBytes.h"
#include "cmdline/CommandLine.h"
#include "cmdline/PictureOutput.h"
#include "cmdline/ProgressLine.h"
#include "platform/canvas/GuiApplication.h"
#include "runtime/Interruption.h"
#include "runtime/OutputFile.h"
#include "sweep/SweepProgress.h"
#include "tools/mpi/PeerStop.h"
#include "tools/mpi/StartAgreement.h"

namespace swaylab {
namespace {

/// A text file prepared before the run and put in place after it: nothing is left where it
/// goes unless it was written whole.
class TTextOutput {
 public:
  TTextOutput(std::string what, std::string path)
      : what_(std::move(what)), path_(std::move(path)), file_(path_) {}
  bool Open(std::FILE* err) { return file_.Open() || Report(err, file_.Error()); }
  bool Commit(std::FILE* err, const std::function<std::string(TOutputFile&)>& write) {
    const std::string problem = write(file_);
    if (!problem.empty()) return Report(err, problem);
    return file_.Commit() || Report(err, file_.Error());
  }

 private:
  bool Report(std::FILE* err, const std::string& reason) const {
    ReportError(err, kBasinsToolName, "cannot write the " + what_ + " '" + path_ + "': " + reason);
    return false;
  }
  std::string what_, path_;
  TOutputFile file_;
};

/// "12000 of 40000 starts, 0:00:05 elapsed, 0:00:12 left".
std::string ProgressText(std::int64_t done, std::int64_t count, double elapsed) {
  std::string text = std::to_string(done) + " of " + std::to_string(count) + " starts, " +
                     FormatDuration(elapsed) + " elapsed";
  if (const auto left = SecondsLeft(elapsed, static_cast<double>(done) / count))
    text += ", " + FormatDuration(*left) + " left";
  return text;
}

void PrintSummary(std::FILE* out, const TBasin& basin, const TBasinDiagnostics& d) {
  for (const TBasinAttractor& a : basin.Attractors)
    std::fprintf(out, "attractor %d: period %d, rotation %.6g, share %.6f\n", a.Label,
                 a.Orbit.Period, a.Orbit.Rotation(), basin.Share(a));
  std::fprintf(out, "unresolved: %" PRId64 " of %" PRId64 " starts\n", basin.Unresolved,
               basin.StartCount());
  std::fprintf(out, "basin entropy %.6f, boundary basin entropy %.6f\n", d.Entropy.Basin,
               d.Entropy.Boundary);
  std::fprintf(out, "uncertainty exponent %.6f, boundary dimension %.6f\n", d.Uncertainty.Exponent,
               d.Uncertainty.Dimension);
  std::fprintf(out, "mean drive periods per start %.2f\n",
               static_cast<double>(basin.Periods) / static_cast<double>(basin.StartCount()));
}

}  // namespace

int RunBasinsTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                  TProcessTransport& transport) {
  const bool writer = transport.Rank() == 0;
  const TToolDescription& tool = BasinsToolDescription();
  // Processes given other arguments would join shares of other grids: every process stops
  // before any start runs.
  if (!SameArgumentsEverywhere(transport, argc, argv, err, kBasinsToolName)) return kExitUsage;
  TBasinsOptions options;
  // Every file is prepared before the run by the first process, which writes them, so that one
  // that cannot be written is told before the work that fills it; none is put in place until
  // it is whole.
  std::optional<TPictureOutput> picture;
  std::optional<TTextOutput> labels, json;
  bool withUsage = false;
  const auto check = [&]() -> std::optional<TRefusal> {
    if (const auto problem = ParseBasinsOptions(argc, argv, options)) {
      withUsage = true;
      return TRefusal{0, kExitUsage, *problem};
    }
    if (options.Help || !writer) return std::nullopt;
    // The outputs say what is wrong themselves: the refusal carries no message.
    const TRefusal failed{0, kExitFailed, ""};
    if (options.PicturePath) {
      picture.emplace(kBasinsToolName, *options.PicturePath, options.Picture);
      if (!picture->Open(err)) return failed;
    }
    if (options.LabelsPath) {
      labels.emplace("labels", *options.LabelsPath);
      if (!labels->Open(err)) return failed;
    }
    if (options.JsonPath) {
      json.emplace("record", *options.JsonPath);
      if (!json->Open(err)) return failed;
    }
    return std::nullopt;
  };
  std::optional<TRefusal> own = check();  // sets withUsage: before it is read
  if (const auto status = RefusedStart(transport, std::move(own), withUsage, err, tool))
    return *status;
  if (options.Help) return writer ? AnswerHelp(out, err, tool) : kExitDone;

  const std::stop_token interrupt = InterruptionToken();
  const TGridShare share{transport.Rank(), transport.Size()};
  const std::int64_t count =
      static_cast<std::int64_t>(options.Settings.Cells) * options.Settings.Cells;
  TProgressLine progress(err);
  const auto started = std::chrono::steady_clock::now();
  // The first process's share stops at a peer's stop too: no file would be written.
  TOwnWorkStop ownStop(transport, interrupt);
  TBasinWatch watch{ownStop.Token(), nullptr, nullptr};
  // The first process shows its own share's progress as an estimate of the whole.
  watch.Waiting = [&](std::int64_t done) {
    ownStop.Poll();
    if (!writer || !progress.Active()) return;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    progress.Show(ProgressText(std::min(count, done * share.Of), count, elapsed));
  };
  std::vector<TBasinShare> shares(static_cast<std::size_t>(share.Of));
  try {
    shares[static_cast<std::size_t>(share.Index)] =
        ComputeBasinShare(options.Settings, share, options.Threads, watch);
  } catch (const ERuntimeError& error) {
    progress.Clear();
    // Every process meets the same error on the same settings: each ends alike.
    if (writer) ReportError(err, kBasinsToolName, error.what());
    return kExitFailed;
  }
  if (!writer) {
    const TBasinShare& mine = shares[static_cast<std::size_t>(share.Index)];
    if (mine.Complete && SendText(transport, BasinShareBytes(mine), interrupt)) return kExitDone;
    // A signal to this process alone would leave the first one waiting for its share.
    transport.AnnounceStop();
    return InterruptedExitStatus();
  }
  progress.Clear();
  // Interrupted, or a peer stopped alone, or a share that is not one (from `from`): no file is
  // written.
  const auto stopped = [&](int from) -> int {
    const auto peer = PeerStoppedAlone(transport, interrupt);
    if (interrupt.stop_requested()) return InterruptedExitStatus();
    ReportError(err, kBasinsToolName,
                ProcessName(peer.value_or(from), transport.Size()) +
                    (peer ? " was stopped" : " sent a share that is not one") +
                    ": no file is written");
    // The other processes may wait for ever to send theirs: the job ends here.
    std::fflush(err);
    transport.EndJob(kExitFailed);
    return kExitFailed;
  };
  if (!shares[0].Complete) return stopped(0);
  for (int from = 1; from < share.Of; ++from) {
    const std::optional<std::string> bytes = ReceiveText(transport, from, interrupt);
    std::optional<TBasinShare> received;
    if (bytes) received = BasinShareFromBytes(*bytes);
    if (!received || received->Found.size() !=
                         static_cast<std::size_t>(TGridShare{from, share.Of}.StartsOf(count)))
      return stopped(from);
    shares[static_cast<std::size_t>(from)] = std::move(*received);
  }
  const TBasin basin = JoinBasinShares(options.Settings, shares);

  const TBasinDiagnostics diagnostics = DiagnoseBasin(basin);
  int status = kExitDone;
  PrintSummary(out, basin, diagnostics);
  if (picture) {
    EnsureGuiApplication();
    if (!picture->Commit(BasinDrawing(basin), QStringLiteral("Basins of attraction"), err))
      status = kExitFailed;
  }
  if (labels &&
      !labels->Commit(err, [&](TOutputFile& file) { return WriteBasinLabels(file, basin); }))
    status = kExitFailed;
  if (json) {
    const TRunMetadata record = BasinRecord(options, basin, diagnostics);
    ReportRecordWarning(err, kBasinsToolName, record);
    if (!json->Commit(err, [&](TOutputFile& file) {
          return file.Write(RunMetadataJson(record)) ? std::string() : file.Error();
        }))
      status = kExitFailed;
  }
  if (!FinishRowOutput(out, err, kBasinsToolName)) status = kExitFailed;
  return status;
}

}  // namespace swaylab
