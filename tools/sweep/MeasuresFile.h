/// \brief The file of a sweep's measures: one CSV row of Lyapunov exponents, period and verdict
/// for each value, in order.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/OutputFile.h"
#include "sim/RunMeasures.h"

namespace swaylab {

/// Written as the values come, through TOutputFile (so a file that fails keeps what the path
/// held before it). A failure is told once, with the system's reason; the rows do not depend
/// on it.
class TMeasuresFile {
 public:
  TMeasuresFile(std::string_view tool, std::string path)
      : tool_(tool), path_(std::move(path)), file_(path_) {}

  /// Opens the file and writes the header "value," + MeasuresCsvHeader(); on failure reports
  /// it on `err` and returns false (the values are then not written).
  bool Open(std::FILE* err);
  /// One row: the value's text with "." as its decimal point, then its measures (NoMeasures()
  /// when it has none).
  void Add(const std::string& valueText, const std::optional<TRunMeasures>& measures);
  /// Writes what is left and puts the file in place; reports a failure on `err`. False when
  /// the file could not be written at any point.
  bool Finish(std::FILE* err);

 private:
  void WriteBuffer();

  std::string_view tool_;
  std::string path_;
  TOutputFile file_;
  std::string buffer_;
  bool opened_ = false;
  bool failed_ = false;
};

}  // namespace swaylab
