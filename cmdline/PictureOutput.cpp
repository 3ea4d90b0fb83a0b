#include "PictureOutput.h"

#include "CommandLine.h"
#include "platform/canvas/GuiApplication.h"
#include "platform/canvas/PngEncoding.h"

namespace swaylab {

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
