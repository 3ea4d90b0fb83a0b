#include "SectionTool.h"

#include <unistd.h>

#include <QImage>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/canvas/ImageCanvas.h"
#include "platform/runtime/ErrorBoxText.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/OutputFile.h"
#include "plot/PlotFrame.h"
#include "plot/RunPicture.h"
#include "sim/CrossingFilter.h"
#include "sim/ParameterOptions.h"
#include "sim/RunSimulation.h"
#include "sim/SectionRows.h"

namespace swaylab {
namespace {

void PrintUsage(std::FILE* stream) {
  std::fprintf(stream,
               "Usage: swaylab-section [OPTION TEXT]...\n"
               "Simulates the driven, damped pendulum and writes its Poincare section as CSV:\n"
               "step,time,theta,omega,theta_plot,pixel_x,pixel_y, one row per section step.\n"
               "Each option takes the text its parameter field would hold, with the decimal\n"
               "separator of your regional settings (currently '%c').\n\n",
               DecimalSeparator());
  for (const auto& option : kParameterOptions) {
    const std::string defaultText = DefaultFieldText(option.Field);
    std::fprintf(stream, "  %-12.*s %s (default %s)\n", static_cast<int>(option.Name.size()),
                 option.Name.data(), std::string(option.Help).c_str(), defaultText.c_str());
  }
  std::fprintf(stream,
               "  --png FILE   also draw the run, as the window shows it, into a PNG picture\n"
               "  --per-crossing  write one row per crossing of the section: the middle row of\n"
               "               each run of consecutive section steps\n"
               "  --help       show this help\n\n"
               "Exit status: 0 done; 1 a text that does not convert, a floating-point fault or a\n"
               "file that cannot be written (the rows written until then stay); 2 bad usage.\n");
}

/// The tool's side of a run: texts from the options, rows to the output stream.
class TSectionWriter final : public TRunView {
 public:
  /// With `perCrossing`, one row per crossing of the section instead of every section step.
  TSectionWriter(std::array<std::optional<std::string>, kParameterFieldCount> texts, std::FILE* out,
                 std::FILE* progressStream, TRunPicture* picture, bool perCrossing)
      : texts_(std::move(texts)),
        out_(out),
        progress_(progressStream),
        picture_(picture),
        selection_(perCrossing) {}

  std::string ParameterText(TParameterField field) const override {
    const auto& text = texts_[static_cast<std::size_t>(field)];
    return text ? *text : DefaultFieldText(field);
  }
  void DrawAxes(double verticalScale) override {
    if (picture_ != nullptr) picture_->DrawAxes(verticalScale);
  }
  void SetProgressRange(int, int) override {}
  void SetProgress(int position) override {
    if (progress_ != nullptr) std::fprintf(progress_, "\r%3d%%", position), std::fflush(progress_);
  }
  void PlotPoint(std::int32_t pixelX, std::int32_t pixelY, std::int32_t pixelSize) override {
    if (picture_ != nullptr) picture_->PlotPoint(pixelX, pixelY, pixelSize);
  }
  void ShowReadouts(const TSectionStep& step) override {
    selection_.Add(step, [this](const TSectionStep& row) { Write(row); });
  }
  /// Writes what the row selection still holds: at the end of the run, or at a fault.
  void FinishRows() {
    selection_.Finish([this](const TSectionStep& row) { Write(row); });
  }
  void EndProgress() {
    if (progress_ != nullptr) std::fprintf(progress_, "\r    \r"), std::fflush(progress_);
  }

 private:
  std::array<std::optional<std::string>, kParameterFieldCount> texts_;
  std::FILE* out_;
  std::FILE* progress_;
  void Write(const TSectionStep& step) {
    row_.clear();
    AppendSectionRow(row_, step);
    std::fwrite(row_.data(), 1, row_.size(), out_);
  }

  TRunPicture* picture_;
  std::string row_;
  TRowSelection selection_;
};

/// The optional picture of the run: an image of the client area and the file it goes to.
class TPictureFile {
 public:
  explicit TPictureFile(const std::string& path)
      : path_(path),
        file_(path),
        image_(kPlotPictureWidth, kPlotPictureHeight, QImage::Format_RGB32) {
    EnsureGuiApplication();
    canvas_.emplace(image_);
    PaintPlotGround(*canvas_, Rect(0, 0, kPlotPictureWidth, kPlotPictureHeight));
    picture_.emplace(*canvas_);
  }
  TRunPicture& Picture() { return *picture_; }

  /// Prepares the file before the run, so that a file that cannot be written is told at once.
  bool Open() { return file_.Open(); }
  bool IsOpen() const { return file_.IsOpen(); }
  bool Save() { return file_.Commit(PngBytes(image_)); }
  std::string Error() const {
    return "swaylab-section: cannot write the picture '" + path_ + "': " + file_.Error();
  }

 private:
  std::string path_;
  TOutputFile file_;
  QImage image_;
  std::optional<TImageCanvas> canvas_;
  std::optional<TRunPicture> picture_;
};

}  // namespace

int RunSectionTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  std::array<std::optional<std::string>, kParameterFieldCount> texts;
  std::optional<std::string> picturePath;
  bool perCrossing = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--per-crossing") {
      perCrossing = true;
      continue;
    }
    if (arg == "--help") {
      PrintUsage(out);
      if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "swaylab-section: cannot write the usage: %s\n", std::strerror(errno));
        return 1;
      }
      return 0;
    }
    std::optional<std::string> value;
    if (const auto equals = arg.find('='); equals != std::string_view::npos) {
      value = std::string(arg.substr(equals + 1));
      arg = arg.substr(0, equals);
    }
    const TParameterOption* option = FindParameterOption(arg);
    const bool isPicture = arg == "--png";
    const bool known = option != nullptr || isPicture;
    if (!known || (!value && i + 1 >= argc)) {
      std::fprintf(err,
                   known ? "swaylab-section: option '%s' needs a text\n"
                         : "swaylab-section: unknown option '%s'\n",
                   std::string(arg).c_str());
      PrintUsage(err);
      return 2;
    }
    std::string text = value ? *value : std::string(argv[++i]);
    if (isPicture)
      picturePath = std::move(text);
    else
      texts[static_cast<std::size_t>(option->Field)] = std::move(text);
  }

  if (picturePath) {
    // The path is used byte for byte; a name that is no text in the file names' encoding
    // would show up under another name in every file manager.
    if (!IsValidUtf8(*picturePath)) {
      std::fprintf(err, "swaylab-section: the picture's file name is not valid UTF-8\n");
      return 2;
    }
    // Writing the picture over the rows would lose them.
    if (IsSameFile(*picturePath, fileno(out))) {
      std::fprintf(err, "swaylab-section: the picture '%s' is the file the rows are written to\n",
                   picturePath->c_str());
      return 2;
    }
  }

  int status = 0;
  std::optional<TPictureFile> picture;
  if (picturePath) {
    picture.emplace(*picturePath);
    if (!picture->Open()) {
      // The rows are still worth having: report now, run all the same, and fail at the end.
      std::fprintf(err, "%s\n", picture->Error().c_str());
      status = 1;
    }
  }

  std::fputs(SectionCsvHeader().c_str(), out);
  TSectionWriter writer(std::move(texts), out, isatty(fileno(err)) ? err : nullptr,
                        picture ? &picture->Picture() : nullptr, perCrossing);
  try {
    RunSimulation(writer);
    writer.FinishRows();
  } catch (const ERuntimeError& error) {
    writer.FinishRows();
    writer.EndProgress();
    std::fflush(out);
    std::fprintf(err, "%s\n", ErrorBoxText(error.what()).c_str());
    status = 1;
  }
  writer.EndProgress();
  // The picture shows what was drawn, up to a fault if there was one.
  if (picture && picture->IsOpen() && !picture->Save()) {
    std::fprintf(err, "%s\n", picture->Error().c_str());
    status = 1;
  }
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "swaylab-section: cannot write the rows to the output\n");
    return 1;
  }
  return status;
}

}  // namespace swaylab
