#include "SectionTool.h"

#include <QImage>

#include <optional>
#include <string>

#include "cmdline/CommandLine.h"
#include "cmdline/EngineOptions.h"
#include "cmdline/OutputOptions.h"
#include "cmdline/PictureOutput.h"
#include "cmdline/ProgressLine.h"
#include "cmdline/RowOutput.h"
#include "ode/EngineRecord.h"
#include "ode/OdeGroup.h"
#include "platform/canvas/GuiApplication.h"
#include "platform/canvas/ImageCanvas.h"
#include "platform/canvas/RecordedPicture.h"
#include "plot/PlotFrame.h"
#include "plot/RunPicture.h"
#include "plot/TeeCanvas.h"
#include "runtime/ErrorBoxText.h"
#include "runtime/FloatFaults.h"
#include "runtime/Interruption.h"
#include "runtime/OutputFile.h"
#include "sim/CrossingFilter.h"
#include "sim/RunMeasures.h"
#include "sim/RunPendulum.h"
#include "sim/SectionRows.h"

namespace swaylab {
namespace {

constexpr std::string_view kName = "swaylab-section";

const TToolDescription& Description() {
  static const std::string about =
      "Simulates the driven, damped pendulum and writes its Poincare section as CSV, one row\n"
      "per section step. Each option takes the text its parameter field would hold; decimal\n"
      "texts take \".\" as the decimal point, or the separator of your regional settings.";
  static const TToolDescription tool = {
      kName,
      "[OPTION TEXT]...",
      about,
      "Parameters:",
      {kOutputOption, kPngOption, kPictureOption, kPngScaleOption, kPerCrossingOption,
       kSectionOption, kMeasuresOption, kMetadataOption, kEngineOption, kStepsPerPeriodOption},
      "Columns: step (index, from 0), time (the section clock, s), theta (rad, never\n"
      "wrapped), omega (rad/s), theta_plot (theta reduced to one turn), pixel_x and\n"
      "pixel_y (the point in the window); numbers with 17 significant digits.\n\n"
      "The measures (--measures FILE): lambda1, lambda1_error, lambda2 (1/s), sum_check,\n"
      "period, rotation, verdict and measured_periods, the drive periods measured after the\n"
      "skipped steps. A verdict wants about 100 of them (9,500,000 steps of the map at the\n"
      "default frequency): at amplitude 1.5, 19 of 20 starts stay undetermined after 20\n"
      "periods, none after 50.\n\n"
      "Example, the chaotic section at amplitude 1.5:\n"
      "swaylab-section --amplitude 1.5 --steps 5000000 --png chaos.png > chaos.csv\n\n"
      "Exit status: 0 done; 1 a text that does not convert, a floating-point fault or a\n"
      "file that cannot be written (the rows written until then stay); 2 bad usage;\n"
      "130 or 143 stopped by SIGINT or SIGTERM (the rows until then stay).\n"};
  return tool;
}

/// The rows, written to the output as they come.
class TRowWriter final : public TRunObserver {
 public:
  explicit TRowWriter(TRowOutput& out) : out_(out) {}
  void OnSectionStep(const TSectionStep& step) override {
    row_.clear();
    AppendSectionRow(row_, step);
    out_.Write(row_);
  }

 private:
  TRowOutput& out_;
  std::string row_;
};

/// The tool's side of a run: every section step drawn into the picture, the progress on the
/// terminal, and the steps handed on to the row selection.
class TSectionTap final : public TRunObserver {
 public:
  TSectionTap(TRunPicture* picture, std::int32_t pixelSize, TProgressLine& progress,
              TRunObserver& rows)
      : picture_(picture), pixelSize_(pixelSize), progress_(progress), rows_(rows) {}
  void OnSectionStep(const TSectionStep& step) override {
    if (picture_ != nullptr) picture_->PlotPoint(step.PixelX, step.PixelY, pixelSize_);
    rows_.OnSectionStep(step);
  }
  // Often enough for an interruption to stop the run at once.
  std::int64_t ProgressHeartbeat() const override { return 1 << 16; }
  void OnProgress(int percent) override {
    if (!progress_.Active()) return;
    char text[8];
    std::snprintf(text, sizeof text, "%3d%%", percent);
    progress_.Show(text);
  }

 private:
  TRunPicture* picture_;
  std::int32_t pixelSize_;
  TProgressLine& progress_;
  TRunObserver& rows_;
};

/// The picture of the run: an image of the client area around the plot, and its strokes for a
/// PDF or a larger PNG.
class TRunImage {
 public:
  TRunImage() : image_(kPlotPictureWidth, kPlotPictureHeight, QImage::Format_RGB32) {
    EnsureGuiApplication();
    canvas_.emplace(image_);
    tee_.emplace(*canvas_, strokes_);
    PaintPlotGround(*tee_, Rect(0, 0, kPlotPictureWidth, kPlotPictureHeight));
    picture_.emplace(*tee_);
  }
  TRunPicture& Picture() { return *picture_; }
  TPictureDrawing Drawing() const { return RecordedDrawing(image_, strokes_); }

 private:
  QImage image_;
  TCanvasRecording strokes_{kPlotPictureWidth, kPlotPictureHeight};
  std::optional<TImageCanvas> canvas_;
  std::optional<TTeeCanvas> tee_;
  std::optional<TRunPicture> picture_;
};

/// Runs the section on the engine the options choose, and keeps the equation's measures in
/// `measures` (the map's come from the run's measurer). The equation's fault comes as an
/// ERuntimeError naming its step, where the map's comes from the step itself.
TRunEnding RunOnEngine(const TRunParameters& params, const TOutputOptions& outputs,
                       TRunObserver& tap, const TRunOptions& runOptions,
                       std::optional<TRunMeasures>& measures) {
  if (outputs.Engine.Engine == TEngine::Map)
    return RunPendulum(params, tap, InterruptionToken(), runOptions);
  TOdeRunEnd end = RunOde(params, outputs.Engine.StepsPerPeriod, tap, InterruptionToken(),
                          outputs.MeasuresPath.has_value());
  measures = std::move(end.Measures);
  if (end.Ending == TRunEnding::Faulted)
    throw ERuntimeError("the equation's step " + std::to_string(end.FaultStep) + ": " + end.Fault);
  return end.Ending;
}

}  // namespace

int RunSectionTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  const TToolDescription& tool = Description();
  TParsedCommandLine command;
  if (const auto problem = ParseCommandLine(argc, argv, tool, command))
    return ReportUsageError(err, tool, *problem);
  if (command.Help) return AnswerHelp(out, err, tool);

  TOutputOptions outputs;
  if (const auto problem = ReadOutputOptions(command, outputs))
    return ReportUsageError(err, tool, *problem);
  TRowOutput rowsOut(kName, out, outputs.OutputPath);
  if (const auto refusal = CheckOutputs(outputs, rowsOut)) {
    ReportError(err, kName, refusal->Message);
    return refusal->Status;
  }

  int status = kExitDone;
  std::optional<TPictureOutput> pictureFile;
  std::optional<TRunImage> image;
  if (outputs.PicturePath) {
    pictureFile.emplace(kName, *outputs.PicturePath, outputs.Picture);
    image.emplace();
    // The rows are still worth having: the run goes on, and the tool fails at the end.
    if (!pictureFile->Open(err)) status = kExitFailed;
  }
  TRunPicture* picture = image ? &image->Picture() : nullptr;
  std::optional<TOutputFile> measuresFile;
  std::optional<TRunMeasurer> measurer;
  std::optional<TRunMeasures> odeMeasures;
  if (outputs.MeasuresPath) {
    measuresFile.emplace(*outputs.MeasuresPath);
    if (!measuresFile->Open()) {
      ReportError(
          err, kName,
          "cannot write the measures '" + *outputs.MeasuresPath + "': " + measuresFile->Error());
      status = kExitFailed;
    }
  }

  const TFieldTexts texts = command.FieldTexts();
  rowsOut.Write(SectionCsvHeader());
  TRowWriter writer(rowsOut);
  TRowSelection selection(outputs.PerCrossing, writer);
  TProgressLine progress(err);
  TRunOptions runOptions{.Section = outputs.Section};
  try {
    const TRunParameters params = ReadRunParameters(texts);
    if (outputs.MeasuresPath && outputs.Engine.Engine == TEngine::Map)
      runOptions.Measurer = &measurer.emplace(params);
    TSectionTap tap(picture, params.PixelSize, progress, selection.Observer());
    if (picture != nullptr) picture->DrawAxes(params.VerticalScale);
    // SIGINT or SIGTERM stops the run where it is: the rows and the picture until then stay.
    if (RunOnEngine(params, outputs, tap, runOptions, odeMeasures) == TRunEnding::Completed &&
        picture != nullptr)
      picture->DrawAxes(params.VerticalScale);
    selection.Finish();
  } catch (const EFieldError& error) {
    progress.Clear();
    rowsOut.Flush();
    std::fprintf(err, "%s\n",
                 ErrorBoxText(FieldErrorText(error, texts, command.GivenTexts())).c_str());
    status = kExitFailed;
  } catch (const ERuntimeError& error) {
    selection.Finish();
    progress.Clear();
    rowsOut.Flush();
    std::fprintf(err, "%s\n", ErrorBoxText(error.what()).c_str());
    status = kExitFailed;
  }
  progress.Clear();
  // The picture shows what was drawn, up to a fault if there was one.
  if (pictureFile && pictureFile->IsOpen() &&
      !pictureFile->Commit(image->Drawing(), QStringLiteral("Poincaré section"), err))
    status = kExitFailed;
  // The measures of the steps made: of the whole run, or up to its fault or stop.
  if (measuresFile && measuresFile->IsOpen()) {
    std::string text = MeasuresCsvHeader();
    // A run whose texts did not convert gets a row too, as a sweep's value does.
    AppendMeasuresRow(text, measurer      ? measurer->Result()
                            : odeMeasures ? *odeMeasures
                                          : NoMeasures());
    if (!measuresFile->Commit(text)) {
      ReportError(
          err, kName,
          "cannot write the measures '" + *outputs.MeasuresPath + "': " + measuresFile->Error());
      status = kExitFailed;
    }
  }
  if (outputs.MetadataPath &&
      !WriteMetadataFile(*outputs.MetadataPath,
                         WithOutputs(WithEngine(SectionRecord(std::string(kName), texts,
                                                              outputs.PerCrossing, outputs.Section),
                                                outputs.Engine),
                                     outputs),
                         err, kName))
    status = kExitFailed;
  if (!rowsOut.Finish(err)) return kExitFailed;
  if (InterruptionToken().stop_requested()) return InterruptedExitStatus();
  return status;
}

}  // namespace swaylab
