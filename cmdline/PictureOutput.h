/// \brief A tool's picture file: the checks of its path before anything runs, its opening, and
/// its writing at the end.
#pragma once

#include <QImage>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/canvas/PictureFile.h"
#include "runtime/OutputFile.h"
#include "runtime/PictureKind.h"

namespace swaylab {

/// The picture's file, prepared before the run so that a file that cannot be written is told
/// at once, while the rows are still worth having.
class TPictureOutput {
 public:
  TPictureOutput(std::string_view tool, std::string path, TPictureKind kind = {})
      : tool_(tool), path_(std::move(path)), kind_(kind), file_(path_) {}

  /// Opens the file; on failure reports it on `err` and returns false.
  bool Open(std::FILE* err);
  bool IsOpen() const { return file_.IsOpen(); }
  /// Writes the picture in its kind (PNG or a PDF named `title`) and puts the file in place;
  /// on failure reports it on `err`.
  bool Commit(const TPictureDrawing& drawing, const QString& title, std::FILE* err);

 private:
  void Report(std::FILE* err) const;

  std::string_view tool_;
  std::string path_;
  TPictureKind kind_;
  TOutputFile file_;
};

}  // namespace swaylab
