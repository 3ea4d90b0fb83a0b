/*
 * Runs a whole sweep from its command line, alone or as one of several ranks. Every rank parses
 * and checks the same arguments, so all of them leave early at the same point, but only rank 0
 * prints. The other ranks then send their results and exit, while rank 0 takes the values in
 * order, writes them, feeds the optional picture and commits it after the last value.
 */
#include "SweepTool.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "BifurcationPicture.h"
#include "SweepDistribution.h"
#include "SweepOptions.h"
#include "SweepWriter.h"
#include "cmdline/CommandLine.h"
#include "cmdline/PictureOutput.h"
#include "cmdline/ProgressLine.h"
#include "platform/canvas/GuiApplication.h"
#include "platform/runtime/ErrorBoxText.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/X87Math.h"

namespace swaylab {
namespace {

/// "3 of 800 values, 0:00:05 elapsed, 0:22:10 left".
std::string ProgressText(int done, int count, double elapsed) {
  std::string text = std::to_string(done) + " of " + std::to_string(count) + " values, " +
                     FormatDuration(elapsed) + " elapsed";
  // With nothing done there is no rate to divide by. Otherwise the mean time per value is scaled
  // up: 10 of 40 values in 20 seconds gives 20 / 10 * 30 = 60 seconds left.
  if (done > 0) text += ", " + FormatDuration(elapsed / done * (count - done)) + " left";
  return text;
}

}  // namespace

int RunSweepTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                 TSweepTransport& transport) {
  const bool writer = transport.Rank() == 0;
  const TToolDescription& tool = SweepToolDescription();
  TSweepOptions options;
  if (const auto usageError = ParseSweepOptions(argc, argv, options))
    return writer ? ReportUsageError(err, tool, *usageError) : kExitUsage;
  if (options.Help) return writer ? AnswerHelp(out, err, tool) : kExitDone;

  // Every process checks its own output before any value runs, so that none runs values only
  // to throw them away (under mpirun, "/dev/stdout" names each one's own).
  if (options.PicturePath) {
    if (const auto problem = PicturePathProblem(*options.PicturePath, out)) {
      if (writer) ReportError(err, kSweepToolName, *problem);
      return kExitUsage;
    }
  }

  std::vector<std::string> valueTexts;
  const bool integerParameter =
      kParameterFields[static_cast<std::size_t>(options.Varied->Field)].IsInteger;
  try {
    valueTexts = SweepValueTexts(options.From, options.To, options.Count, integerParameter);
  } catch (const ERuntimeError& error) {
    return writer ? ReportUsageError(err, tool, ErrorBoxText(error.what())) : kExitUsage;
  }

  TSweepDistribution distribution(options, valueTexts, transport);
  // Other ranks return here, before the picture file is opened or a header written, so the output
  // has a single writer.
  if (!writer) {
    distribution.SendAll();
    return kExitDone;
  }

  int status = kExitDone;
  std::optional<TPictureOutput> pictureFile;
  std::optional<TBifurcationPicture> picture;
  if (options.PicturePath) {
    pictureFile.emplace(kSweepToolName, *options.PicturePath);
    // A failed open only marks the exit status: the rows are still computed and written, and the
    // picture is skipped at the end.
    if (!pictureFile->Open(err)) status = kExitFailed;
    picture.emplace(std::string(options.Varied->Name.substr(2)),
                    StoreDouble(StrToFloat(options.From)), StoreDouble(StrToFloat(options.To)),
                    options.PlotTheta, SweepCaption(options));
  }

  TProgressLine progress(err);
  // The writer holds on to the progress line and the picture, so both are declared before it and
  // outlive it.
  TSweepWriter rows(options, out, err, progress, picture ? &*picture : nullptr);
  const auto started = std::chrono::steady_clock::now();
  rows.WriteHeader();
  progress.Show(ProgressText(0, options.Count, 0));
  for (int k = 0; k < options.Count; ++k) {
    // A failed value does not end the loop; the remaining values are still taken from the
    // distribution and written, and the failure survives in the status.
    if (!rows.WriteValue(valueTexts[k], distribution.Next(k))) status = kExitFailed;
    progress.Show(ProgressText(
        k + 1, options.Count,
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()));
  }
  progress.Clear();

  // The picture shows every value, with the rows of faulted ones up to their faults.
  if (picture && pictureFile->IsOpen()) {
    // Needed only for drawing, so a sweep without a picture never asks for it.
    EnsureGuiApplication();
    if (!pictureFile->Commit(picture->Draw(), err)) status = kExitFailed;
  }
  // Runs even after an earlier failure, so that the row output is always finished.
  if (!FinishRowOutput(out, err, kSweepToolName)) return kExitFailed;
  return status;
}

}  // namespace swaylab
