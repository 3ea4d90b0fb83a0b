/// \brief Saving a file from a window: the save dialog in the folder used last, the write, and
/// the error box that tells why a file could not be written.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "platform/canvas/PictureFile.h"
#include "runtime/PictureKind.h"

class QStatusBar;
class QWidget;

namespace swaylab {

class TOutputFile;

/// What the save dialog asks.
struct TSaveQuestion {
  QString Caption;
  /// The path proposed: the file's name in the folder used last.
  QString Proposed;
  /// A file dialog's filters, separated by ";;".
  QString Filters;
  /// The filter offered first (empty: the first of them).
  QString Filter;
};

/// What the save dialog answered: the path (empty: cancelled) and the filter chosen.
struct TSaveAnswer {
  QString Path;
  QString Filter;
};

/// The save dialog's filters of a picture: PNG, PNG at three times the pixels (for print) and
/// PDF, each with its own name so that the answer tells which was chosen.
inline constexpr const char* kPngFilter = "PNG pictures (*.png)";
inline constexpr const char* kPrintPngFilter = "PNG pictures, 3 x the pixels for print (*.png)";
inline constexpr const char* kPdfFilter = "PDF documents, sharp at any size (*.pdf)";
QString PictureFilters();

/// The picture an answer asks for: a name ending in .pdf is a PDF and one ending in .png a PNG,
/// whatever the filter; another name takes the filter's format. A PNG has 3 device pixels per
/// pixel with the print filter.
TPictureKind PictureKindOfAnswer(const TSaveAnswer& answer);

/// How a window's saving holds the rest of the program while it asks and when it fails.
enum class TSaveModality {
  /// The dialog and the error box wait for the user, and every window with them.
  Program,
  /// The dialog and the error box are modal to the window only and return at once: the other
  /// windows go on and keep answering.
  Window,
};

/// A window's saving. It proposes each name in the folder that it saved to last (the home
/// folder at first), writes through WriteOutputFile, and shows "Cannot save 'PATH': REASON" in
/// the error box when the file could not be written.
class TSaveAction {
 public:
  /// Fills the file; returns why it could not, or "" when it wrote everything.
  using TWrite = std::function<std::string(TOutputFile& file)>;
  /// Asks the question and calls `answer` with the reply, at once or once the user replied.
  using TPathAsker =
      std::function<void(const TSaveQuestion& question, std::function<void(const TSaveAnswer&)>)>;

  /// `report`, when given, shows "Saved PATH" for a while after each file written.
  TSaveAction(QWidget& window, TSaveModality modality, QStatusBar* report = nullptr);

  /// A file dialog unless replaced (tests answer without one).
  void SetPathAsker(TPathAsker asker) { askPath_ = std::move(asker); }

  /// Asks for a path, proposing `name` in the folder used last, with the filters (separated by
  /// ";;") and the one offered first; a path chosen becomes the folder used last. `answer`
  /// gets the reply, a cancelled one too.
  void Ask(const QString& caption, const QString& name, const QString& filters,
           const QString& filter, std::function<void(const TSaveAnswer&)> answer);
  /// Writes the file; the error box tells why it could not be written. True when written.
  bool Write(const QString& path, const TWrite& write);
  /// Asks for a path, then writes the file there; a cancelled dialog writes nothing.
  void Save(const QString& caption, const QString& name, const QString& filter, TWrite write);
  /// Asks for a path with the picture's filters, proposing `name` (a PNG's), then writes the
  /// picture there as the answer asks (PictureKindOfAnswer); a PDF is named `title`. `drawing`
  /// must own what it draws: it is drawn once the user has answered.
  void SavePicture(const QString& name, const QString& title, TPictureDrawing drawing);

 private:
  QWidget& window_;
  TSaveModality modality_;
  QStatusBar* report_;
  QString folder_;
  TPathAsker askPath_;
};

}  // namespace swaylab
