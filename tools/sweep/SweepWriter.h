/// \brief Writes a sweep's values in order: their rows, their faults, and the diagram's points.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "BifurcationPicture.h"
#include "MeasuresFile.h"
#include "SweepOptions.h"
#include "cmdline/ProgressLine.h"
#include "cmdline/RowOutput.h"
#include "sim/RunMetadata.h"
#include "sweep/SweepValues.h"

namespace swaylab {

class TSweepWriter {
 public:
  /// The picture and the measures' file are left out when null.
  TSweepWriter(const TSweepOptions& options, TRowOutput& out, std::FILE* err,
               TProgressLine& progress, TBifurcationPicture* picture, TMeasuresFile* measures);

  /// The CSV header.
  void WriteHeader();
  /// Writes the value's rows and measures, adds its points (and measures) to the diagram and
  /// reports its fault (or rows that could not be kept); false then.
  bool WriteValue(const std::string& valueText, const TValueResult& result);

 private:
  const TSweepOptions& options_;
  TRowOutput& out_;
  std::FILE* err_;
  TProgressLine& progress_;
  TBifurcationPicture* picture_;
  TMeasuresFile* measures_;
  std::string text_;
};

}  // namespace swaylab
