#include "SweepWriter.h"

#include "platform/runtime/ErrorBoxText.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "sim/SectionRows.h"
#include "sweep/SweepCsv.h"

namespace swaylab {

TSweepWriter::TSweepWriter(const TSweepOptions& options, TRowOutput& out, std::FILE* err,
                           TProgressLine& progress, TBifurcationPicture* picture,
                           TMeasuresFile* measures)
    : options_(options),
      out_(out),
      err_(err),
      progress_(progress),
      picture_(picture),
      measures_(measures) {}

void TSweepWriter::WriteHeader() { out_.Write(SweepRowsHeader()); }

bool TSweepWriter::WriteValue(const std::string& valueText, const TValueResult& result) {
  const std::string valueCell = SweepValueCell(valueText);
  // The value as the run read it: its text converted back.
  double parameter = 0;
  if (picture_ != nullptr) {
    try {
      parameter = static_cast<double>(StrToFloat(valueText));
    } catch (const ERuntimeError&) {
    }
  }
  if (measures_ != nullptr) {
    measures_->Add(valueText, result.Measures);
    if (picture_ != nullptr) picture_->AddValue(parameter, result.Measures.value_or(NoMeasures()));
  }
  text_.clear();
  const bool kept = result.Rows.ForEachRow([&](const TSectionStep& step) {
    text_ += valueCell;
    AppendSectionRow(text_, step);
    if (text_.size() >= (1 << 16)) {
      out_.Write(text_);
      text_.clear();
    }
    if (picture_ != nullptr)
      picture_->AddPoint(parameter, options_.PlotTheta ? step.ThetaPlot : step.Omega);
    return true;
  });
  out_.Write(text_);
  std::string fault = result.Fault;
  if (!kept) fault = "the value's rows could not be kept: " + result.Rows.Error();
  if (fault.empty()) return true;
  progress_.Clear();
  out_.Flush();
  std::fprintf(err_, "value %s: %s\n", valueText.c_str(), ErrorBoxText(fault).c_str());
  return false;
}

}  // namespace swaylab
