/// \brief The help window (F1): the keys and mouse actions, what each window shows, what the
/// measures mean, and the model.
#pragma once

#include <QMainWindow>
#include <QString>

class QTextBrowser;

namespace swaylab {

class THelpWindow final : public QMainWindow {
 public:
  THelpWindow();
  /// Shows the window at the section under `anchor` (HelpText.h), or at its top when empty,
  /// and brings it to the front.
  void Open(const QString& anchor = {});
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

}  // namespace swaylab
