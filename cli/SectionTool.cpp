/*
 * Runs one pendulum simulation from the command line and writes its section steps as CSV rows,
 * with a picture on request. Each step goes from RunPendulum to TSectionTap, which plots it and
 * hands it to the row selection, which passes the chosen ones to TRowWriter. The tap also shows
 * the progress. Bad usage ends the tool before any output, while later failures keep what was
 * written and show in the exit status.
 */
#include "SectionTool.h"

#include <QImage>

#include <optional>
#include <string>

#include "cmdline/CommandLine.h"
#include "cmdline/PictureOutput.h"
#include "cmdline/ProgressLine.h"
#include "platform/canvas/GuiApplication.h"
#include "platform/canvas/ImageCanvas.h"
#include "platform/runtime/ErrorBoxText.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "plot/PlotFrame.h"
#include "plot/RunPicture.h"
#include "sim/CrossingFilter.h"
#include "sim/RunPendulum.h"
#include "sim/SectionRows.h"

namespace swaylab {
namespace {

constexpr std::string_view kName = "swaylab-section";

// Built at the first call and kept, since the help text includes the decimal separator found at
// run time.
const TToolDescription& Description() {
  static const std::string about =
      std::string(
          "Simulates the driven, damped pendulum and writes its Poincare section as CSV:\n"
          "step,time,theta,omega,theta_plot,pixel_x,pixel_y, one row per section step.\n"
          "Each option takes the text its parameter field would hold, with the decimal\n"
          "separator of your regional settings (currently '") +
      DecimalSeparator() + "').";
  static const TToolDescription tool = {
      kName,
      "[OPTION TEXT]...",
      about,
      "Parameters:",
      {{"--png", "FILE", "also draw the run, as the window shows it, into a PNG picture"},
       {"--per-crossing", "",
        "write one row per crossing of the section: the middle row\n"
        "of each run of consecutive section steps"}},
      "Exit status: 0 done; 1 a text that does not convert, a floating-point fault or a\n"
      "file that cannot be written (the rows written until then stay); 2 bad usage.\n"};
  return tool;
}

/// The rows, written to the output stream as they come.
class TRowWriter final : public TRunObserver {
 public:
  explicit TRowWriter(std::FILE* out) : out_(out) {}
  void OnSectionStep(const TSectionStep& step) override {
    // The string is reused for every row, which spares an allocation per step.
    row_.clear();
    AppendSectionRow(row_, step);
    std::fwrite(row_.data(), 1, row_.size(), out_);
  }

 private:
  std::FILE* out_;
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
    // Plotted before the selection sees the step, so the picture has every point even when
    // --per-crossing thins out the rows.
    if (picture_ != nullptr) picture_->PlotPoint(step.PixelX, step.PixelY, pixelSize_);
    rows_.OnSectionStep(step);
  }
  void OnProgress(int percent) override {
    if (!progress_.Active()) return;
    // The longest usual text, "100%", takes five bytes with its end; snprintf would cut anything
    // longer to fit.
    char text[8];
    std::snprintf(text, sizeof text, "%3d%%", percent);
    progress_.Show(text);
  }

 private:
  // Null when no picture was asked for. None of these objects is owned, so they must outlive the
  // run.
  TRunPicture* picture_;
  std::int32_t pixelSize_;
  TProgressLine& progress_;
  TRunObserver& rows_;
};

/// The picture of the run: an image of the client area around the plot.
class TRunImage {
 public:
  TRunImage() : image_(kPlotPictureWidth, kPlotPictureHeight, QImage::Format_RGB32) {
    // The application object has to exist before the canvas is made, which is why canvas_ and
    // picture_ are optionals filled in here and not in the initializer list.
    EnsureGuiApplication();
    canvas_.emplace(image_);
    PaintPlotGround(*canvas_, Rect(0, 0, kPlotPictureWidth, kPlotPictureHeight));
    picture_.emplace(*canvas_);
  }
  TRunPicture& Picture() { return *picture_; }
  const QImage& Image() const { return image_; }

 private:
  // The order of these members matters: the canvas draws on the image and the picture on the
  // canvas, and destruction runs the other way round.
  QImage image_;
  std::optional<TImageCanvas> canvas_;
  std::optional<TRunPicture> picture_;
};

}  // namespace

int RunSectionTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  const TToolDescription& tool = Description();
  TParsedCommandLine command;
  if (const auto problem = ParseCommandLine(argc, argv, tool, command))
    return ReportUsageError(err, tool, *problem);
  if (command.Help) return AnswerHelp(out, err, tool);

  const std::optional<std::string> picturePath = command.Option("--png");
  if (picturePath) {
    // Checked before anything is written, so a path that is refused leaves no rows behind.
    if (const auto problem = PicturePathProblem(*picturePath, out)) {
      ReportError(err, kName, *problem);
      return kExitUsage;
    }
  }

  int status = kExitDone;
  std::optional<TPictureOutput> pictureFile;
  std::optional<TRunImage> image;
  if (picturePath) {
    pictureFile.emplace(kName, *picturePath);
    // Made even if the file then fails to open. The run draws into it all the same, and the IsOpen
    // test at the end leaves it unsaved.
    image.emplace();
    // The rows are still worth having: the run goes on, and the tool fails at the end.
    if (!pictureFile->Open(err)) status = kExitFailed;
  }
  TRunPicture* picture = image ? &image->Picture() : nullptr;

  // Written before the parameters are converted, so a text that does not convert still leaves the
  // header line.
  std::fputs(SectionCsvHeader().c_str(), out);
  TRowWriter writer(out);
  // The middle of a run of steps is known only when the run is over, so with the flag rows can be
  // held back until Finish.
  TRowSelection selection(command.Flag("--per-crossing"), writer);
  TProgressLine progress(err);
  try {
    const TRunParameters params = ReadRunParameters(command.FieldTexts());
    TSectionTap tap(picture, params.PixelSize, progress, selection.Observer());
    if (picture != nullptr) picture->DrawAxes(params.VerticalScale);
    // The axes are drawn a second time over the points that have covered them. A run that does not
    // complete keeps just the first drawing.
    if (RunPendulum(params, tap) == TRunEnd::Completed && picture != nullptr)
      picture->DrawAxes(params.VerticalScale);
    selection.Finish();
  } catch (const ERuntimeError& error) {
    // Rows still held back when the fault came are written too, so the output reaches as far as
    // the run did.
    selection.Finish();
    progress.Clear();
    // The rows go out before the message, which keeps them in order when both streams share a
    // terminal.
    std::fflush(out);
    std::fprintf(err, "%s\n", ErrorBoxText(error.what()).c_str());
    status = kExitFailed;
  }
  progress.Clear();
  // The picture shows what was drawn, up to a fault if there was one.
  if (pictureFile && pictureFile->IsOpen() && !pictureFile->Commit(image->Image(), err))
    status = kExitFailed;
  // Comes last and overrides the status, so rows that could not be written fail the tool even if
  // the run and the picture succeeded.
  if (!FinishRowOutput(out, err, kName)) return kExitFailed;
  return status;
}

}  // namespace swaylab
