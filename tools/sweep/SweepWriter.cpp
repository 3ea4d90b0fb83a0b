#include "SweepWriter.h"

#include "platform/runtime/ErrorBoxText.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/ProgramVersion.h"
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

TRunMetadata SweepRecord(const TSweepOptions& o) {
  const std::string name(kSweepToolName);
  const std::string varied(o.Varied->Name.substr(2));
  TRunMetadata record{name, ProgramVersion(), {}, {}, {name}};
  record.Command.insert(record.Command.end(),
                        {"--vary", varied, "--from", WithPoint(o.From), "--to", WithPoint(o.To),
                         "--count", std::to_string(o.Count)});
  for (const auto& option : kParameterOptions) {
    const std::size_t field = static_cast<std::size_t>(option.Field);
    if (&option == o.Varied) {
      record.Texts[field] = WithPoint(o.From) + " to " + WithPoint(o.To);
      continue;
    }
    record.Texts[field] = WithPoint(o.BaseTexts[field]);
    record.Command.insert(record.Command.end(), {std::string(option.Name), record.Texts[field]});
  }
  const bool phase = o.Section == TSectionKind::Phase;
  record.Options = {{"vary", varied},
                    {"from", WithPoint(o.From)},
                    {"to", WithPoint(o.To)},
                    {"count", std::to_string(o.Count)},
                    {"per-crossing", o.PerCrossing ? "true" : "false"},
                    {"section", phase ? "phase" : "cosine"}};
  if (o.PerCrossing) record.Command.push_back("--per-crossing");
  if (phase) record.Command.insert(record.Command.end(), {"--section", "phase"});
  return record;
}

TSweepWriter::TSweepWriter(const TSweepOptions& options, TRowOutput& out, std::FILE* err,
                           TProgressLine& progress, TBifurcationPicture* picture,
                           TMeasuresFile* measures)
    : options_(options),
      out_(out),
      err_(err),
      progress_(progress),
      picture_(picture),
      measures_(measures) {}

void TSweepWriter::WriteHeader() { out_.Write("value," + SectionCsvHeader()); }

bool TSweepWriter::WriteValue(const std::string& valueText, const TValueResult& result) {
  const std::string value = WithPoint(valueText);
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
    text_ += value;
    text_ += ',';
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
