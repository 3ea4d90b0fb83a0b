/// \brief Writes a sweep's values in order: their rows, their faults, and the diagram's columns.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "MeasuresFile.h"
#include "SweepOptions.h"
#include "cmdline/ProgressLine.h"
#include "cmdline/RowOutput.h"
#include "diagram/DiagramResults.h"
#include "sim/RunMetadata.h"
#include "sweep/SweepValues.h"

namespace swaylab {

class TSweepWriter {
 public:
  /// The diagram and the measures' file are left out when null.
  TSweepWriter(TRowOutput& out, std::FILE* err, TProgressLine& progress, TDiagramResults* diagram,
               TMeasuresFile* measures);

  /// The CSV header.
  void WriteHeader();
  /// Writes the value's rows and measures, adds its column to the diagram and reports its
  /// fault (or rows that could not be kept); false then.
  bool WriteValue(const std::string& valueText, const TValueResult& result);

 private:
  TRowOutput& out_;
  std::FILE* err_;
  TProgressLine& progress_;
  TDiagramResults* diagram_;
  TMeasuresFile* measures_;
  std::string text_;
};

}  // namespace swaylab
