/*
 * Runs a window's saves as a chain of callbacks: Save and SavePicture hand Ask a continuation, Ask
 * puts the question to the replaceable asker, and the reply passes through the remembered folder
 * on its way to Write. Depending on the modality, the reply comes before Ask returns or later from
 * the event loop. The continuations therefore own their data, but they also hold the action
 * itself, which must outlive an open dialog.
 */
#include "SaveAction.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>

#include "ErrorBox.h"
#include "runtime/OutputFile.h"

namespace swaylab {
namespace {

/// The dialog that waits for the user: Qt's own static one.
void AskWaiting(QWidget* window, const TSaveQuestion& question,
                const std::function<void(const TSaveAnswer&)>& answer) {
  // The filter goes in as the one selected first and comes back as the one chosen.
  TSaveAnswer reply{QString(), question.Filter};
  reply.Path = QFileDialog::getSaveFileName(window, question.Caption, question.Proposed,
                                            question.Filters, &reply.Filter);
  answer(reply);
}

/// The dialog modal to its window alone, answering once a file is chosen.
void AskBeside(QWidget* window, const TSaveQuestion& question,
               std::function<void(const TSaveAnswer&)> answer) {
  auto* dialog = new QFileDialog(window, question.Caption, question.Proposed, question.Filters);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  if (!question.Filter.isEmpty()) dialog->selectNameFilter(question.Filter);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowModality(Qt::WindowModal);
  // With the window as context, the connection ends when the window is destroyed.
  QObject::connect(dialog, &QFileDialog::fileSelected, window,
                   [dialog, answer = std::move(answer)](const QString& path) {
                     answer({path, dialog->selectedNameFilter()});
                   });
  dialog->open();
}

}  // namespace

QString PictureFilters() {
  return QString::fromLatin1(kPngFilter) + QStringLiteral(";;") +
         QString::fromLatin1(kPrintPngFilter) + QStringLiteral(";;") +
         QString::fromLatin1(kPdfFilter);
}

TPictureKind PictureKindOfAnswer(const TSaveAnswer& answer) {
  TPictureKind kind;
  // The name's ending wins over the filter: plot.pdf under the print filter is a PDF, while plain
  // plot under it becomes a PNG at scale 3.
  const auto format = PictureFormatOfName(QFile::encodeName(answer.Path).toStdString());
  kind.Format = format                                       ? *format
                : answer.Filter == QLatin1String(kPdfFilter) ? TPictureFormat::Pdf
                                                             : TPictureFormat::Png;
  // The format is tested too, so a .pdf name under the print filter keeps the default scale.
  if (kind.Format == TPictureFormat::Png && answer.Filter == QLatin1String(kPrintPngFilter))
    kind.PngScale = 3;
  return kind;
}

TSaveAction::TSaveAction(QWidget& window, TSaveModality modality, QStatusBar* report)
    : window_(window), modality_(modality), report_(report), folder_(QDir::homePath()) {
  // The lambda holds this, so the action must stay at its address.
  askPath_ = [this](const TSaveQuestion& question, std::function<void(const TSaveAnswer&)> answer) {
    if (modality_ == TSaveModality::Program)
      AskWaiting(&window_, question, answer);
    else
      AskBeside(&window_, question, std::move(answer));
  };
}

void TSaveAction::Ask(const QString& caption, const QString& name, const QString& filters,
                      const QString& filter, std::function<void(const TSaveAnswer&)> answer) {
  askPath_({caption, QDir(folder_).filePath(name), filters, filter},
           [this, answer = std::move(answer)](const TSaveAnswer& reply) {
             // Remembered before the answer runs, whether or not the write then succeeds; an empty
             // path leaves the folder as it was.
             if (!reply.Path.isEmpty()) folder_ = QFileInfo(reply.Path).absolutePath();
             answer(reply);
           });
}

bool TSaveAction::Write(const QString& path, const TWrite& write) {
  // An empty string means success; any other text becomes the reason in the message.
  const std::string error = WriteOutputFile(QFile::encodeName(path).toStdString(), write);
  if (error.empty()) {
    if (report_ != nullptr) report_->showMessage(QStringLiteral("Saved %1").arg(path), 5000);
    return true;
  }
  const std::string message = "Cannot save '" + path.toStdString() + "': " + error;
  // With window modality this returns false while the error box is still open.
  if (modality_ == TSaveModality::Program)
    ShowErrorBox(&window_, message);
  else
    OpenErrorBox(&window_, message);
  return false;
}

void TSaveAction::Save(const QString& caption, const QString& name, const QString& filter,
                       TWrite write) {
  Ask(caption, name, filter, QString(), [this, write = std::move(write)](const TSaveAnswer& reply) {
    if (!reply.Path.isEmpty()) Write(reply.Path, write);
  });
}

void TSaveAction::SavePicture(const QString& name, const QString& title, TPictureDrawing drawing) {
  Ask(QStringLiteral("Save picture"), name, PictureFilters(), QString(),
      [this, title, drawing = std::move(drawing)](const TSaveAnswer& reply) {
        if (reply.Path.isEmpty()) return;
        const TPictureKind kind = PictureKindOfAnswer(reply);
        // The picture is rendered inside the writer, and a failed write hands the file's own error
        // text back as the reason.
        Write(reply.Path, [&](TOutputFile& file) {
          return file.Write(PictureBytes(drawing, kind, title)) ? std::string() : file.Error();
        });
      });
}

}  // namespace swaylab
