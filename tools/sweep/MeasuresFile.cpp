/*
 * Gathers rows in memory and hands them to the output file in blocks; the first failure is latched
 * in failed_, so later rows are dropped and Finish returns false.
 */
#include "MeasuresFile.h"

#include "cmdline/CommandLine.h"
#include "sweep/SweepCsv.h"

namespace swaylab {

bool TMeasuresFile::Open(std::FILE* err) {
  if (!file_.Open()) {
    failed_ = true;
    ReportError(err, tool_, "cannot write the measures '" + path_ + "': " + file_.Error());
    return false;
  }
  opened_ = true;
  buffer_ = SweepMeasuresHeader();
  return true;
}

void TMeasuresFile::Add(const std::string& valueText, const std::optional<TRunMeasures>& measures) {
  if (!opened_ || failed_) return;
  AppendSweepMeasuresRow(buffer_, valueText, measures);
  // Once 65,536 bytes have gathered they go out in one write.
  if (buffer_.size() >= (1 << 16)) WriteBuffer();
}

void TMeasuresFile::WriteBuffer() {
  if (!failed_ && !buffer_.empty() && !file_.Write(buffer_)) failed_ = true;
  buffer_.clear();
}

bool TMeasuresFile::Finish(std::FILE* err) {
  // A failed Open has already reported its error, so nothing is told twice.
  if (!opened_) return false;
  WriteBuffer();
  if (!failed_ && file_.Commit()) return true;
  failed_ = true;
  ReportError(err, tool_, "cannot write the measures '" + path_ + "': " + file_.Error());
  return false;
}

}  // namespace swaylab
