/*
 * Opens the picture's file early and writes the drawing into it at the end, reporting either
 * failure with the path.
 */
#include "PictureOutput.h"

#include "CommandLine.h"
#include "platform/canvas/GuiApplication.h"

namespace swaylab {

bool TPictureOutput::Open(std::FILE* err) {
  if (file_.Open()) return true;
  Report(err);
  return false;
}

bool TPictureOutput::Commit(const TPictureDrawing& drawing, const QString& title, std::FILE* err) {
  // Qt needs a GUI application before it can draw text.
  EnsureGuiApplication();
  if (file_.Commit(PictureBytes(drawing, kind_, title))) return true;
  Report(err);
  return false;
}

void TPictureOutput::Report(std::FILE* err) const {
  ReportError(err, tool_, "cannot write the picture '" + path_ + "': " + file_.Error());
}

}  // namespace swaylab
