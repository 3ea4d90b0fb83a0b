#include "MainFrame.h"

#include "Form1.h"

namespace swaylab {

TMainFrame::TMainFrame() : form_(new TForm1) {
  setWindowTitle(form_->windowTitle());
  setFrameShape(QFrame::NoFrame);
  form_->setMinimumSize(kDesignExtentWidth, kDesignExtentHeight);
  setWidget(form_);  // takes ownership
  setWidgetResizable(true);
  // Keyboard focus given to the window goes to the form and its fields.
  setFocusProxy(form_);
}

}  // namespace swaylab
