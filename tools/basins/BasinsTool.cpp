#include "BasinsTool.h"

#include <chrono>
#include <cinttypes>
#include <functional>
#include <optional>
#include <string>

#include "BasinsOptions.h"
#include "BasinsPicture.h"
#include "BasinsRecord.h"
#include "basins/BasinComputation.h"
#include "cmdline/CommandLine.h"
#include "cmdline/PictureOutput.h"
#include "cmdline/ProgressLine.h"
#include "platform/canvas/GuiApplication.h"
#include "runtime/Interruption.h"
#include "runtime/OutputFile.h"
#include "sweep/SweepProgress.h"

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

int RunBasinsTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  const TToolDescription& tool = BasinsToolDescription();
  TBasinsOptions options;
  if (const auto problem = ParseBasinsOptions(argc, argv, options))
    return ReportUsageError(err, tool, *problem);
  if (options.Help) return AnswerHelp(out, err, tool);

  // Every file is prepared before the run, so that one that cannot be written is told before
  // the work that fills it; none is put in place until it is whole.
  std::optional<TPictureOutput> picture;
  std::optional<TTextOutput> labels, json;
  if (options.PicturePath) {
    picture.emplace(kBasinsToolName, *options.PicturePath);
    if (!picture->Open(err)) return kExitFailed;
  }
  if (options.LabelsPath) {
    labels.emplace("labels", *options.LabelsPath);
    if (!labels->Open(err)) return kExitFailed;
  }
  if (options.JsonPath) {
    json.emplace("record", *options.JsonPath);
    if (!json->Open(err)) return kExitFailed;
  }

  TProgressLine progress(err);
  const auto started = std::chrono::steady_clock::now();
  const std::int64_t count =
      static_cast<std::int64_t>(options.Settings.Cells) * options.Settings.Cells;
  TBasinWatch watch{InterruptionToken(), nullptr, nullptr};
  if (progress.Active())
    watch.Waiting = [&](std::int64_t done) {
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      progress.Show(ProgressText(done, count, elapsed));
    };
  TBasin basin;
  try {
    basin = ComputeBasin(options.Settings, options.Threads, watch);
  } catch (const ERuntimeError& error) {
    progress.Clear();
    ReportError(err, kBasinsToolName, error.what());
    return kExitFailed;
  }
  progress.Clear();
  if (!basin.Complete) return InterruptedExitStatus();  // no file is written

  const TBasinDiagnostics diagnostics = DiagnoseBasin(basin);
  int status = kExitDone;
  PrintSummary(out, basin, diagnostics);
  if (picture) {
    EnsureGuiApplication();
    if (!picture->Commit(BasinPicture(basin), err)) status = kExitFailed;
  }
  if (labels &&
      !labels->Commit(err, [&](TOutputFile& file) { return WriteBasinLabels(file, basin); }))
    status = kExitFailed;
  if (json && !json->Commit(err, [&](TOutputFile& file) {
        return file.Write(RunMetadataJson(BasinRecord(options, basin, diagnostics))) ? std::string()
                                                                                     : file.Error();
      }))
    status = kExitFailed;
  if (!FinishRowOutput(out, err, kBasinsToolName)) status = kExitFailed;
  return status;
}

}  // namespace swaylab
