/*
 * Exercises saving through a real Qt window while a function stands in for the file dialog. The
 * fixture holds the answer to give in path_ and filter_ and collects the questions in asked_;
 * AnswerWith has to come before the save that should use it. Tests then look at the questions, the
 * files on disk, the status bar and the error box. Since an error box may block the save or stay
 * open after it, one helper handles both and reports which happened.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "platform/window/SaveAction.h"
#include "runtime/OutputFile.h"

namespace swaylab {
namespace {

/// A window that saves, its dialog answered by the test.
class SaveAction : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.show();
    // An empty path means cancelled, so a test that sets no answer saves nothing.
    AnswerWith(QString());
  }

  /// The action of that modality, its dialog answering `path` (empty: cancelled).
  TSaveAction& Action(TSaveModality modality) {
    // emplace destroys the action built before, so a reference returned by an earlier call must
    // not be used again.
    action_.emplace(window_, modality, window_.statusBar());
    action_->SetPathAsker(
        [this](const TSaveQuestion& question, std::function<void(const TSaveAnswer&)> answer) {
          asked_.push_back(question);
          // The answer is given before the asker returns, so the whole save is over when Save
          // returns, apart from a box left open. Without a filter of the test's own, the offered
          // one goes back.
          answer({path_, filter_.isEmpty() ? question.Filter : filter_});
        });
    return *action_;
  }
  void AnswerWith(const QString& path, const QString& filter = {}) {
    path_ = path;
    filter_ = filter;
  }

  /// Saves "text" with the action; the text of the error box that it showed ("" for none), and
  /// in `waited` whether the save waited for the box's OK.
  QString SaveText(TSaveModality modality, bool& waited, const std::string& writeError = {}) {
    TSaveAction& action = Action(modality);
    QString shown;
    bool saving = true;
    waited = false;
    QTimer watcher;
    // A box that blocks runs its own event loop inside Save. This timer still fires there and
    // presses OK; without it Save would not return.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        // The flag is still true only while Save is running. A box of the window alone that the
        // timer finds later therefore does not count as waited for.
        waited = saving;
        box->button(QMessageBox::Ok)->click();
      }
    });
    watcher.start(5);
    action.Save("Save text", "text.txt", "Texts (*.txt)", [&](TOutputFile& file) {
      // The callback reports failure by a non-empty text and success by an empty one.
      if (!writeError.empty()) return writeError;
      return file.Write("text") ? std::string() : file.Error();
    });
    saving = false;
    // A box of the window alone stays open beside it once the save has returned.
    for (auto* box : window_.findChildren<QMessageBox*>("ErrorBox")) {
      // A box that was already closed can still be a child of the window, and its text must not be
      // taken again.
      if (!box->isVisible()) continue;
      shown = box->text();
      box->button(QMessageBox::Ok)->click();
    }
    QApplication::processEvents();
    return shown;
  }

  // Members are destroyed in reverse order, so the window, which the action refers to, has to be
  // declared before it.
  QMainWindow window_;
  std::optional<TSaveAction> action_;
  QString path_, filter_;
  std::vector<TSaveQuestion> asked_;
  QTemporaryDir dir_;
};

TEST_F(SaveAction, ProposesTheNameInTheFolderSavedToLast) {
  TSaveAction& action = Action(TSaveModality::Window);
  const auto save = [&] {
    action.Save("Save picture", "section.png", "PNG pictures (*.png)",
                [](TOutputFile& file) { return file.Write("png") ? std::string() : file.Error(); });
  };
  save();  // cancelled: nothing written, the folder stays
  AnswerWith(dir_.filePath("first.png"));
  save();
  ASSERT_EQ(asked_.size(), 2u);
  for (const TSaveQuestion& question : asked_) {
    EXPECT_EQ(question.Caption, "Save picture");
    // Neither question was asked after a successful save, so both propose the home folder.
    EXPECT_EQ(question.Proposed, QDir::home().filePath("section.png"));
    EXPECT_EQ(question.Filters, "PNG pictures (*.png)");
    EXPECT_EQ(question.Filter, "");
  }
  EXPECT_TRUE(QFile::exists(dir_.filePath("first.png")));
  EXPECT_EQ(window_.statusBar()->currentMessage(), "Saved " + dir_.filePath("first.png"));
  save();
  // The folder comes from the last save, but the name is the proposed section.png and not
  // first.png.
  EXPECT_EQ(asked_.back().Proposed, dir_.filePath("section.png"));
}

TEST_F(SaveAction, AskOffersAFilterAndGivesTheOneChosen) {
  TSaveAction& action = Action(TSaveModality::Program);
  AnswerWith(dir_.filePath("rows.csv"), "B (*.csv)");
  // Stays empty if the callback is never called, which sets that apart from a cancelled answer.
  std::optional<TSaveAnswer> reply;
  action.Ask("Save rows", "rows.csv", "A (*.csv);;B (*.csv)", "A (*.csv)",
             [&](const TSaveAnswer& answer) { reply = answer; });
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].Filter, "A (*.csv)");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Path, dir_.filePath("rows.csv"));
  EXPECT_EQ(reply->Filter, "B (*.csv)");
  EXPECT_FALSE(QFile::exists(reply->Path));  // asking writes nothing
}

/// A picture's kind follows the name's extension whatever the filter, and the filter where the
/// name has neither; the print filter triples a PNG's pixels.
TEST_F(SaveAction, APictureIsWrittenInTheKindTheAnswerAsksFor) {
  const TPictureDrawing drawing = {QSize(40, 30), [](QPainter& painter, double) {
                                     painter.fillRect(QRect(5, 5, 10, 10), Qt::red);
                                   }};
  struct TCase {
    const char* Name;
    const char* Filter;
    bool Pdf;
    int Width;  // of a PNG
  };
  // Upper case counts as the same extension, so b.PDF is a PDF despite its PNG filter. The unknown
  // extension of g.jpg leaves the choice to the filter, and printing turns a width of 40 into 3 *
  // 40 = 120.
  const TCase cases[] = {
      {"a.pdf", kPngFilter, true, 0},
      {"b.PDF", kPrintPngFilter, true, 0},
      {"c", kPdfFilter, true, 0},
      {"d.png", kPdfFilter, false, 40},
      {"e.png", kPrintPngFilter, false, 120},
      {"f", kPrintPngFilter, false, 120},
      {"g.jpg", kPngFilter, false, 40},
  };
  TSaveAction& action = Action(TSaveModality::Window);
  for (const TCase& c : cases) {
    AnswerWith(dir_.filePath(c.Name), c.Filter);
    action.SavePicture("picture.png", "Title", drawing);
    EXPECT_EQ(asked_.back().Filters, PictureFilters());
    QFile file(dir_.filePath(c.Name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.Name;
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.startsWith("%PDF-"), c.Pdf) << c.Name;
    if (!c.Pdf) {
      // The format is named because the name can mislead: g.jpg holds PNG data.
      EXPECT_EQ(QImage::fromData(bytes, "PNG").width(), c.Width) << c.Name;
    }
  }
}

TEST_F(SaveAction, AFileThatCannotBeWrittenShowsTheReasonInEitherModality) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  struct TCase {
    QString Path;
    std::string WriteError;
    QString Shown;
  };
  // The cases fail at different points: the missing folder and the directory cannot be opened as a
  // file, /dev/full fails for lack of space, and the last case has the callback itself report an
  // error.
  const TCase cases[] = {
      {"/nonexistent-folder/text.txt", "",
       "Cannot save '/nonexistent-folder/text.txt': No such file or directory."},
      {"/dev/full", "", "Cannot save '/dev/full': No space left on device."},
      {dir_.filePath("folder"), "",
       "Cannot save '" + dir_.filePath("folder") + "': Is a directory."},
      {dir_.filePath("kept.txt"), "the rows could not be kept",
       "Cannot save '" + dir_.filePath("kept.txt") + "': the rows could not be kept."},
  };
  bool waited = false;
  for (const auto modality : {TSaveModality::Program, TSaveModality::Window}) {
    for (const TCase& c : cases) {
      AnswerWith(c.Path);
      EXPECT_EQ(SaveText(modality, waited, c.WriteError), c.Shown) << c.Path.toStdString();
      // Both modalities show the same text; only the one for the whole program holds up Save until
      // OK is pressed.
      EXPECT_EQ(waited, modality == TSaveModality::Program) << c.Path.toStdString();
    }
  }
  EXPECT_FALSE(QFile::exists(dir_.filePath("kept.txt")));  // a failed write leaves nothing
  AnswerWith(dir_.filePath("text.txt"));
  // The same helper after a good save returns no text, so the texts above do come from failures.
  EXPECT_EQ(SaveText(TSaveModality::Program, waited), "");
}

}  // namespace
}  // namespace swaylab
