/*
 * Holds one optional output file for each path in the options, empty when that path was not given.
 * OpenProblem opens them before the run, and each Commit method later writes its bytes in a single
 * call. The names are kept beside the files, for messages and for the record.
 */
#include "PlaneFiles.h"

#include "cmdline/CommandLine.h"
#include "platform/canvas/GuiApplication.h"
#include "sweep/SweepRecord.h"

namespace swaylab {
namespace {

std::string Problem(const char* what, const std::string& path, const TOutputFile& file) {
  return std::string("cannot write ") + what + " '" + path + "': " + file.Error();
}

// The file is dereferenced without a check, so the caller must first ask the matching Wants
// method.
bool Commit(std::optional<TOutputFile>& file, std::string_view bytes, const char* what,
            const std::string& path, std::FILE* err) {
  if (file->Commit(bytes)) return true;
  ReportError(err, kSweepToolName, Problem(what, path, *file));
  return false;
}

}  // namespace

TPlaneFiles::TPlaneFiles(const TSweepOptions& options) {
  if (options.MeasuresPath)
    names_.Measures = *options.MeasuresPath, measures_.emplace(names_.Measures);
  if (options.PicturePath) {
    names_.Picture = *options.PicturePath;
    names_.PictureKind = options.Picture;
    picture_.emplace(names_.Picture);
  }
  if (options.MetadataPath) names_.Record = *options.MetadataPath, record_.emplace(names_.Record);
}

// Stops at the first failure, so the files after it stay unopened; a file not asked for is
// skipped.
std::optional<std::string> TPlaneFiles::OpenProblem() {
  if (measures_ && !measures_->Open()) return Problem("the measures", names_.Measures, *measures_);
  if (picture_ && !picture_->Open()) return Problem("the picture", names_.Picture, *picture_);
  if (record_ && !record_->Open()) return Problem("the record", names_.Record, *record_);
  return std::nullopt;
}

bool TPlaneFiles::CommitMeasures(std::string_view bytes, std::FILE* err) {
  return Commit(measures_, bytes, "the measures", names_.Measures, err);
}

bool TPlaneFiles::CommitPicture(const TPictureDrawing& drawing, std::FILE* err) {
  // Qt needs an application object before it can draw text, so this comes before the picture's
  // bytes are made.
  EnsureGuiApplication();
  return Commit(picture_,
                PictureBytes(drawing, names_.PictureKind, QStringLiteral("Parameter plane")),
                "the picture", names_.Picture, err);
}

bool TPlaneFiles::CommitRecord(std::string_view bytes, std::FILE* err) {
  return Commit(record_, bytes, "the record", names_.Record, err);
}

}  // namespace swaylab
