/// \brief Where a tool's rows go: standard output, or a file named with --output.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/OutputFile.h"

namespace swaylab {

/// The rows' stream. A file is written through a temporary file and put in place when the
/// tool finishes (even after a fault or an interruption: the rows written until then stay);
/// standard output is written as the rows come. Every failure is told with the system's reason.
class TRowOutput {
 public:
  TRowOutput(std::string_view tool, std::FILE* out, std::optional<std::string> path);

  bool ToFile() const { return path_.has_value(); }
  /// Prepares the file, if any; the report when it cannot be written.
  std::optional<std::string> OpenProblem();
  void Write(std::string_view text);
  /// Passes on what is buffered, so that an error message written next comes after the rows.
  void Flush();
  /// True once a write has failed: the tool may stop early.
  bool Failed() const;
  /// Flushes and, for a file, puts it in place; reports a failure on `err`.
  bool Finish(std::FILE* err);

  /// Why the files beside the rows (--measures, --metadata, --png; each optional) cannot be
  /// written as given, if they cannot: a name that is not valid UTF-8, the file that standard
  /// output's rows go to, or two outputs (the rows' file among them) that are one place,
  /// however spelled and whether or not it exists yet.
  std::optional<std::string> SideOutputsProblem(const std::optional<std::string>& measures,
                                                const std::optional<std::string>& metadata,
                                                const std::optional<std::string>& picture) const;

 private:
  std::string_view tool_;
  std::FILE* out_;
  std::optional<std::string> path_;
  std::optional<TOutputFile> file_;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace swaylab
