#include "PictureOutput.h"

#include "CommandLine.h"
#include "platform/canvas/GuiApplication.h"
#include "platform/canvas/PngEncoding.h"

namespace swaylab {

std::optional<std::string> PicturePathProblem(const std::string& path, std::FILE* rows) {
  // The path is used byte for byte; a name that is no text in the file names' encoding
  // would show up under another name in every file manager.
  if (!IsValidUtf8(path)) return "the picture's file name is not valid UTF-8";
  if (IsSameFile(path, fileno(rows)))
    return "the picture '" + path + "' is the file the rows are written to";
  return std::nullopt;
}

bool TPictureOutput::Open(std::FILE* err) {
  if (file_.Open()) return true;
  Report(err);
  return false;
}

bool TPictureOutput::Commit(const QImage& image, std::FILE* err) {
  EnsureGuiApplication();
  if (file_.Commit(PngBytes(image))) return true;
  Report(err);
  return false;
}

void TPictureOutput::Report(std::FILE* err) const {
  ReportError(err, tool_, "cannot write the picture '" + path_ + "': " + file_.Error());
}

}  // namespace swaylab
