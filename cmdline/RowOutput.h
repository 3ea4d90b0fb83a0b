/// \brief Where a tool's rows go: standard output, or a file named with --output.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/OutputFile.h"

namespace swaylab {

/// The rows' stream. A file is written through a temporary file and put in place when the
/// tool finishes (even after a fault or an interruption: the rows written until then stay);
/// standard output is written as the rows come. Every failure is told with the system's reason.
class TRowOutput {
 public:
  TRowOutput(std::string_view tool, std::FILE* out, std::optional<std::string> path);

  bool ToFile() const { return path_.has_value(); }
  /// Prepares the file, if any; reports on `err` and returns false when it cannot be written.
  bool Open(std::FILE* err);
  void Write(std::string_view text);
  /// Passes on what is buffered, so that an error message written next comes after the rows.
  void Flush();
  /// True once a write has failed: the tool may stop early.
  bool Failed() const;
  /// Flushes and, for a file, puts it in place; reports a failure on `err`.
  bool Finish(std::FILE* err);

  /// Why the picture cannot go to `picturePath`, if it cannot: a name that is not valid
  /// UTF-8, or the file the rows go to.
  std::optional<std::string> PicturePathProblem(const std::string& picturePath) const {
    return PathProblem("picture", picturePath);
  }
  /// The same for another file the tool writes beside the rows ("record", "measures").
  std::optional<std::string> PathProblem(std::string_view what, const std::string& path) const;

 private:
  std::string_view tool_;
  std::FILE* out_;
  std::optional<std::string> path_;
  std::optional<TOutputFile> file_;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace swaylab
