#include "MainFrame.h"

#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "DesignToQt.h"
#include "Form1.h"
#include "MainMenus.h"

namespace swaylab {

TMainFrame::TMainFrame()
    : form_(new TForm1),
      menuBar_(new QMenuBar(this)),
      scroll_(new QScrollArea(this)),
      foot_(form_->FootArea()),
      ground_(new QWidget(this)) {
  setObjectName("MainFrame");
  setWindowTitle(form_->windowTitle());
  FillMenuBar(*menuBar_, *form_);
  scroll_->setFrameShape(QFrame::NoFrame);
  // The design above the foot; the foot goes under the scrolled part.
  form_->setMinimumSize(kDesignExtentWidth, kFootTop);
  scroll_->setWidget(form_);  // takes ownership
  scroll_->setWidgetResizable(true);
  foot_->setParent(this);
  QPalette ground = ground_->palette();
  ground.setColor(QPalette::Window, ToQColor(kWindowColor));
  ground_->setPalette(ground);
  ground_->setAutoFillBackground(true);
  // Keyboard focus given to the window goes to the form and its fields, not to the frame.
  scroll_->setFocusPolicy(Qt::NoFocus);
  setFocusProxy(form_);
  resize(kDesignExtentWidth, kDesignExtentHeight + menuBar_->sizeHint().height());
}

void TMainFrame::resizeEvent(QResizeEvent*) { Arrange(); }

void TMainFrame::Arrange() {
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, width(), menuHeight);
  // A window narrower than the design scrolls across, and the bar takes height from the view.
  const int across =
      width() < kDesignExtentWidth ? scroll_->horizontalScrollBar()->sizeHint().height() : 0;
  const int room = std::max(0, height() - menuHeight - kFootHeight);
  const int scrolled = std::min(room, kFootTop + across);
  scroll_->setGeometry(0, menuHeight, width(), scrolled);
  foot_->setGeometry(0, menuHeight + scrolled, width(), kFootHeight);
  const int groundTop = menuHeight + scrolled + kFootHeight;
  ground_->setGeometry(0, groundTop, width(), std::max(0, height() - groundTop));
}

}  // namespace swaylab
