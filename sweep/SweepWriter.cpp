/*
 * Writes a sweep's results as CSV rows to one stream and reports failed values on another, adding
 * the same points to a picture when there is one. WriteHeader() belongs before the first
 * WriteValue(), and rows appear in the order of the calls.
 */
#include "SweepWriter.h"

#include "platform/runtime/ErrorBoxText.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "sim/SectionRows.h"

namespace swaylab {

std::string WithPoint(std::string text) {
  for (char& c : text)
    if (c == DecimalSeparator()) c = '.';
  return text;
}

std::string SweepCaption(const TSweepOptions& o) {
  std::string caption;
  for (const auto& option : kParameterOptions) {
    // Compares addresses, so Varied must point into kParameterOptions itself: a pointer to a copy
    // would list the varied option among the fixed ones too.
    if (&option == o.Varied || option.Field == TParameterField::PixelSize ||
        option.Field == TParameterField::VerticalScale)
      continue;
    if (!caption.empty()) caption += ", ";
    caption += std::string(option.Name.substr(2)) + " " +
               WithPoint(o.BaseTexts[static_cast<std::size_t>(option.Field)]);
  }
  caption += "; " + std::string(o.Varied->Name.substr(2)) + " from " + WithPoint(o.From) + " to " +
             WithPoint(o.To) + " in " + std::to_string(o.Count) + " values";
  if (o.PerCrossing) caption += ", one point per crossing";
  return caption;
}

TSweepWriter::TSweepWriter(const TSweepOptions& options, std::FILE* out, std::FILE* err,
                           TProgressLine& progress, TBifurcationPicture* picture)
    : options_(options), out_(out), err_(err), progress_(progress), picture_(picture) {}

void TSweepWriter::WriteHeader() { std::fputs(("value," + SectionCsvHeader()).c_str(), out_); }

// Rows that come with a fault are still written and plotted before it is reported; false tells the
// caller that the value failed.
bool TSweepWriter::WriteValue(const std::string& valueText, const TValueResult& result) {
  const std::string value = WithPoint(valueText);
  // One buffer collects all of the value's rows, so that they go out in a single fwrite.
  text_.clear();
  for (const TSectionStep& step : result.Rows) {
    text_ += value;
    text_ += ',';
    AppendSectionRow(text_, step);
  }
  std::fwrite(text_.data(), 1, text_.size(), out_);
  if (picture_ != nullptr) {
    // The value as the run read it: its text converted back.
    double parameter = 0;
    try {
      parameter = static_cast<double>(StrToFloat(valueText));
    } catch (const ERuntimeError&) {
    }
    for (const TSectionStep& step : result.Rows)
      picture_->AddPoint(parameter, options_.PlotTheta ? step.ThetaPlot : step.Omega);
  }
  if (result.Fault.empty()) return true;
  progress_.Clear();
  // Pushes the rows out first, so that they precede the message when both streams share a
  // terminal.
  std::fflush(out_);
  std::fprintf(err_, "value %s: %s\n", valueText.c_str(), ErrorBoxText(result.Fault).c_str());
  return false;
}

}  // namespace swaylab
