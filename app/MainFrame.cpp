#include "MainFrame.h"

#include "Form1.h"

namespace swaylab {

TMainFrame::TMainFrame() : form_(new TForm1) {
  setWindowTitle(form_->windowTitle());
  setFrameShape(QFrame::NoFrame);
  form_->setMinimumSize(kDesignExtentWidth, kDesignExtentHeight);
  setWidget(form_);  // takes ownership
  setWidgetResizable(true);
  // Exit and the close button reach the form: it may be in the middle of a run.
  setFocusProxy(form_);
}

}  // namespace swaylab
