/*
 * Turns each value's result into CSV rows behind the value's cell, after feeding the optional
 * measures and diagram. A fault is reported last, so a faulted value still leaves its rows in the
 * output. WriteHeader must come before the first WriteValue, as neither checks the order.
 */
#include "SweepWriter.h"

#include "runtime/ErrorBoxText.h"
#include "sim/SectionRows.h"
#include "sweep/SweepCsv.h"

namespace swaylab {

TSweepWriter::TSweepWriter(TRowOutput& out, std::FILE* err, TProgressLine& progress,
                           TDiagramResults* diagram, TMeasuresFile* measures)
    : out_(out), err_(err), progress_(progress), diagram_(diagram), measures_(measures) {}

void TSweepWriter::WriteHeader() { out_.Write(SweepRowsHeader()); }

bool TSweepWriter::WriteValue(const std::string& valueText, const TValueResult& result) {
  const std::string valueCell = SweepValueCell(valueText);
  if (measures_ != nullptr) measures_->Add(valueText, result.Measures);
  if (diagram_ != nullptr) diagram_->Add(result);
  text_.clear();
  // The callback never stops the walk, so false means the rows themselves failed.
  const bool kept = result.Rows.ForEachRow([&](const TSectionStep& step) {
    text_ += valueCell;
    AppendSectionRow(text_, step);
    // Writing at 65,536 bytes keeps the buffer small however many rows a value has.
    if (text_.size() >= (1 << 16)) {
      out_.Write(text_);
      text_.clear();
    }
    return true;
  });
  out_.Write(text_);
  std::string fault = result.Fault;
  // This replaces the run's own fault, if it had one.
  if (!kept) fault = "the value's rows could not be kept: " + result.Rows.Error();
  if (fault.empty()) return true;
  // Clearing the progress line and flushing the rows first keeps the message from mixing with them
  // on a shared terminal.
  progress_.Clear();
  out_.Flush();
  std::fprintf(err_, "value %s: %s\n", valueText.c_str(), ErrorBoxText(fault).c_str());
  return false;
}

}  // namespace swaylab
