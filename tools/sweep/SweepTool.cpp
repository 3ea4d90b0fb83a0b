#include "SweepTool.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "MeasuresFile.h"
#include "PlaneFiles.h"
#include "PlaneRun.h"
#include "SweepDistribution.h"
#include "SweepOptions.h"
#include "SweepWriter.h"
#include "cmdline/CommandLine.h"
#include "cmdline/OutputOptions.h"
#include "cmdline/PictureOutput.h"
#include "cmdline/ProgressLine.h"
#include "cmdline/RowOutput.h"
#include "diagram/DiagramPicture.h"
#include "platform/canvas/GuiApplication.h"
#include "runtime/ErrorBoxText.h"
#include "runtime/FloatFaults.h"
#include "runtime/Interruption.h"
#include "sweep/SweepProgress.h"
#include "tools/mpi/PeerStop.h"
#include "tools/mpi/StartAgreement.h"

namespace swaylab {
namespace {

/// "3 of 800 values, 0:00:05 elapsed, 0:22:10 left". The time left comes from `fraction`, the
/// share of the work done by the runs' own progress: the values of a group all end together,
/// so the values done alone would tell nothing until the first group ends.
std::string ProgressText(int done, int count, double elapsed, double fraction) {
  std::string text = std::to_string(done) + " of " + std::to_string(count) + " values, " +
                     FormatDuration(elapsed) + " elapsed";
  if (const auto left = SecondsLeft(elapsed, fraction))
    text += ", " + FormatDuration(*left) + " left";
  return text;
}

/// The diagram of the sweep's values, as the bifurcation window draws it: its columns' levels
/// and each value's measures, without its rows, which are written as they come.
TDiagramResults Diagram(const TCheckedSweep& sweep, bool plotTheta) {
  TDiagramSettings settings;
  static_cast<TSweepSettings&>(settings) = sweep.Settings();
  settings.Vertical = plotTheta ? TVertical::Theta : TVertical::Omega;
  return TDiagramResults(settings, kDesignLevels, TRowKeeping::CountedOnly);
}

/// "--from2: 'x' is not a valid floating point value.": the second axis's bound, or its step.
std::string SecondAxisErrorText(const ESecondAxisError& error) {
  const char* option = error.Bound() == TSweepBound::From ? "--from2"
                       : error.Bound() == TSweepBound::To ? "--to2"
                                                          : "--from2 to --to2";
  return std::string(option) + ": " + ErrorBoxText(error.what());
}

}  // namespace

int RunSweepTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                 TProcessTransport& transport) {
  const bool writer = transport.Rank() == 0;
  const TToolDescription& tool = SweepToolDescription();
  // Processes given other arguments (mpirun's colon syntax) would write other values' rows
  // under these values' names: every process stops before any value runs.
  if (!SameArgumentsEverywhere(transport, argc, argv, err, kSweepToolName)) return kExitUsage;
  TSweepOptions options;
  std::optional<TRowOutput> rowOutput;
  std::optional<TCheckedSweep> sweep;
  std::optional<TCheckedPlane> plane;
  std::optional<TPlaneFiles> planeFiles;
  bool withUsage = false;  // the refusal is a usage error: the usage follows it
  // Every process checks its arguments and paths before any value runs, so that none runs
  // values only to throw them away; the first process also opens the rows' file.
  const auto check = [&]() -> std::optional<TRefusal> {
    const auto refuse = [](std::string message, int status = kExitUsage) {
      return TRefusal{0, status, std::move(message)};
    };
    if (const auto usageError = ParseSweepOptions(argc, argv, options)) {
      withUsage = true;
      return refuse(*usageError);
    }
    if (options.Help) return std::nullopt;
    if (options.Varied2) {
      // A plane writes no rows: its files are checked against standard output and each other.
      rowOutput.emplace(kSweepToolName, out, std::nullopt);
      if (auto refusal = OutputPlacesRefusal(options, *rowOutput))
        return refuse(std::move(refusal->Message), refusal->Status);
      try {
        plane.emplace(PlaneSettingsOf(options));
      } catch (const ESecondAxisError& error) {
        withUsage = true;
        return refuse(SecondAxisErrorText(error));
      } catch (const ESweepBoundError& error) {
        withUsage = true;
        return refuse(ErrorBoxText(error.what()));
      } catch (const EPlaneError& error) {
        withUsage = true;
        return refuse("--count and --count2: " + std::string(error.what()));
      } catch (const EFieldError& error) {
        return refuse(ErrorBoxText(FieldErrorText(error, options.BaseTexts, options.GivenTexts)));
      }
      planeFiles.emplace(options);
      if (writer)
        if (auto problem = planeFiles->OpenProblem()) return refuse(*problem, kExitFailed);
      return std::nullopt;
    }
    // Under a launcher, standard output is a pipe to it, which loses failed writes and where
    // no check can see the file the rows end in.
    if (transport.UnderLauncher() && !options.OutputPath)
      return refuse("under mpirun or srun the rows go to a file: give --output FILE");
    rowOutput.emplace(kSweepToolName, out, options.OutputPath);
    // CheckOutputs' two steps, with the range and the fixed parameters checked between them:
    // a usage error there is told (exit 2) before a rows' file that cannot be written (exit 1),
    // and only the first process, which writes the rows, opens their file.
    if (auto refusal = OutputPlacesRefusal(options, *rowOutput))
      return refuse(std::move(refusal->Message), refusal->Status);
    // A fixed parameter that does not convert would fail every value alike: one error, before
    // any value runs.
    try {
      sweep.emplace(SweepSettingsOf(options));
    } catch (const ESweepBoundError& error) {
      withUsage = true;
      return refuse(ErrorBoxText(error.what()));
    } catch (const EFieldError& error) {
      return refuse(ErrorBoxText(FieldErrorText(error, options.BaseTexts, options.GivenTexts)));
    }
    if (writer)
      if (auto refusal = RowsFileRefusal(*rowOutput))
        return refuse(std::move(refusal->Message), refusal->Status);
    return std::nullopt;
  };
  std::optional<TRefusal> own = check();  // sets withUsage: before it is read
  if (const auto status = RefusedStart(transport, std::move(own), withUsage, err, tool))
    return *status;
  if (options.Help) return writer ? AnswerHelp(out, err, tool) : kExitDone;
  if (plane) return RunPlane(options, *plane, *planeFiles, err, transport);
  TRowOutput& rowsOut = *rowOutput;

  const std::stop_token interrupt = InterruptionToken();
  TSweepDistribution distribution(options, *sweep, transport);
  // SIGINT or SIGTERM: the values running stop, and no new one starts.
  const std::stop_callback stopValues(interrupt, [&distribution] { distribution.RequestStop(); });
  if (!writer) {
    distribution.SendAll(interrupt);
    if (!interrupt.stop_requested()) return kExitDone;
    // A signal to this process alone would leave the first one waiting for its values.
    transport.AnnounceStop();
    return InterruptedExitStatus();
  }

  int status = kExitDone;
  std::optional<TPictureOutput> pictureFile;
  std::optional<TDiagramResults> diagram;
  if (options.PicturePath) {
    pictureFile.emplace(kSweepToolName, *options.PicturePath, options.Picture);
    if (!pictureFile->Open(err)) status = kExitFailed;
    diagram.emplace(Diagram(*sweep, options.PlotTheta));
  }
  // The measures' file: one that cannot be written is told at once; the rows still come.
  std::optional<TMeasuresFile> measures;
  if (options.MeasuresPath) {
    measures.emplace(kSweepToolName, *options.MeasuresPath);
    if (!measures->Open(err)) status = kExitFailed;
  }

  TProgressLine progress(err);
  TSweepWriter rows(rowsOut, err, progress, diagram ? &*diagram : nullptr,
                    measures ? &*measures : nullptr);
  const auto started = std::chrono::steady_clock::now();
  int done = 0;
  const auto showProgress = [&] {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double fraction =
        std::max(static_cast<double>(done) / options.Count, distribution.OwnFraction());
    progress.Show(ProgressText(done, options.Count, elapsed, fraction));
  };
  const std::function<void()> whileWaiting =
      progress.Active() ? std::function<void()>(showProgress) : nullptr;
  rows.WriteHeader();
  showProgress();
  for (int k = 0; k < options.Count; ++k) {
    std::optional<TValueResult> result =
        distribution.Next(static_cast<std::size_t>(k), interrupt, whileWaiting);
    // Interrupted: the values done stay, written in order; the rest are dropped.
    if (!result) break;
    if (!rows.WriteValue(sweep->Text(k), *result)) status = kExitFailed;
    // Rows that cannot be written: the remaining values are not worth running.
    rowsOut.Flush();
    if (rowsOut.Failed()) break;
    done = k + 1;
    showProgress();
  }
  progress.Clear();
  distribution.RequestStop();
  if (const auto peer = PeerStoppedAlone(transport, interrupt)) {
    ReportError(err, kSweepToolName,
                ProcessName(*peer, transport.Size()) + " was stopped: the rows hold the first " +
                    std::to_string(done) + " of the " + std::to_string(options.Count) + " values");
    status = kExitFailed;
  }

  // The picture shows every value done, with the rows of faulted ones up to their faults, and
  // the strip of lambda1 when the values were measured.
  if (diagram && pictureFile->IsOpen()) {
    EnsureGuiApplication();
    if (!pictureFile->Commit(DesignDrawing(&*diagram, options.MeasuresPath.has_value()),
                             QStringLiteral("Bifurcation diagram"), err))
      status = kExitFailed;
  }
  if (measures && !measures->Finish(err)) status = kExitFailed;
  if (options.MetadataPath) {
    TRunMetadata record = WithOutputs(SweepRecord(sweep->Settings()), options);
    if (options.PlotTheta) record.Command.insert(record.Command.end(), {"--plot", "theta"});
    if (!WriteMetadataFile(*options.MetadataPath, record, err, kSweepToolName))
      status = kExitFailed;
  }
  const bool rowsKept = rowsOut.Finish(err);
  if (!rowsKept)
    status = kExitFailed;
  else if (interrupt.stop_requested())
    status = InterruptedExitStatus();
  // Stopped before every value came (rows that could not be written, a peer that stopped): the
  // other processes may wait for ever to send theirs, so the job ends here, once everything is
  // written. Not after a signal to this process: mpirun, which sends it to every process, hangs
  // when a process aborts while it ends the job itself.
  if (done < options.Count && transport.Size() > 1 && !interrupt.stop_requested()) {
    std::fflush(err);
    transport.EndJob(status);
  }
  return status;
}

}  // namespace swaylab
