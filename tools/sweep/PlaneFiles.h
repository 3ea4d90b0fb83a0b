/// \brief The files of a plane: opened before any point runs, so that one that cannot be written
/// is told before the work, and each put in place whole at the end, or not at all.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "SweepOptions.h"
#include "platform/canvas/PictureFile.h"
#include "runtime/OutputFile.h"
#include "sweep/PlaneRecord.h"

namespace swaylab {

class TPlaneFiles {
 public:
  explicit TPlaneFiles(const TSweepOptions& options);

  /// Opens every file asked for; the first that cannot be written, as a message. Those opened
  /// leave nothing behind when the tool ends without finishing them.
  std::optional<std::string> OpenProblem();
  /// The outputs' names as given, for the record's command.
  const TPlaneOutputs& Names() const { return names_; }
  bool WantsMeasures() const { return measures_.has_value(); }
  bool WantsPicture() const { return picture_.has_value(); }
  bool WantsRecord() const { return record_.has_value(); }
  /// Writes one file whole and puts it in place; reports a failure on `err`.
  bool CommitMeasures(std::string_view bytes, std::FILE* err);
  /// The picture in the kind asked for (PNG or PDF).
  bool CommitPicture(const TPictureDrawing& drawing, std::FILE* err);
  bool CommitRecord(std::string_view bytes, std::FILE* err);

 private:
  TPlaneOutputs names_;
  std::optional<TOutputFile> measures_, picture_, record_;
};

}  // namespace swaylab
