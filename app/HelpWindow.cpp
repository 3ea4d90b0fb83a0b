/*
 * Shows the HTML of HelpHtml in a text browser that fills a main window. The page is loaded once,
 * in the constructor; Open shows that same window again and scrolls to the anchor it is given.
 */
#include "HelpWindow.h"

#include <QAction>
#include <QStatusBar>
#include <QTextBrowser>

#include "HelpText.h"
#include "platform/window/FitToScreen.h"

namespace swaylab {

THelpWindow::THelpWindow() : browser_(new QTextBrowser(this)) {
  setObjectName("HelpWindow");
  setWindowTitle(QStringLiteral("Help · Swaylab"));
  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(false);
  browser_->setHtml(HelpHtml());
  setCentralWidget(browser_);
  connect(browser_, &QTextBrowser::highlighted, this, [this](const QUrl& link) {
    // The signal carries an empty link when the pointer leaves one, so the hint is cleared then.
    if (link.isEmpty())
      statusBar()->clearMessage();
    else
      statusBar()->showMessage(QStringLiteral("Go to ") + link.fragment());
  });
  auto* close = new QAction(QStringLiteral("Close"), this);
  close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence::Close});
  connect(close, &QAction::triggered, this, &QWidget::close);
  // No menu holds this action, so the window must, or its shortcuts would not fire.
  addAction(close);
  statusBar()->showMessage(QStringLiteral("Esc closes the help; F1 in the main window opens it"));
  resize(760, 680);
  FitToScreen(*this);
}

void THelpWindow::Open(const QString& anchor) {
  if (!isVisible()) show();
  raise();
  activateWindow();
  if (!anchor.isEmpty()) browser_->scrollToAnchor(anchor);
}

}  // namespace swaylab
