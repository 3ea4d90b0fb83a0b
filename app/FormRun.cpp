#include "FormRun.h"

#include <algorithm>
#include <iterator>

#include "ode/EngineRecord.h"
#include "runtime/NumberText.h"

namespace swaylab {

TFormRun::TFormRun(const TFieldTexts& texts, TSectionKind section, TEngineSettings engine)
    : texts_(texts),
      section_(section),
      engine_(engine),
      params_(ReadRunParameters(texts)),
      measurer_(params_),
      run_(params_, {TDriveThread::Automatic, section, &measurer_}) {}

TOdeRunEnd TFormRun::RunEquation(TRunObserver& observer, std::stop_token stop) {
  equationEnd_ = RunOde(params_, engine_.StepsPerPeriod, observer, std::move(stop), true);
  return *equationEnd_;
}

TRunMeasures TFormRun::Measures() const {
  if (engine_.Engine == TEngine::Map) return measurer_.Result();
  return equationEnd_ && equationEnd_->Measures ? *equationEnd_->Measures : NoMeasures();
}

TRunMetadata TFormRun::Record(bool perCrossing) const {
  TRunMetadata record = SectionRecord("swaylab", texts_, perCrossing, section_);
  // The equation's rows: its record and command name the engine and its steps per period.
  if (engine_.Engine == TEngine::Ode) return WithEngine(std::move(record), engine_);
  // The rows until the last step made: those of one run that ends there.
  const auto steps = std::find(record.Command.begin(), record.Command.end(), "--steps");
  *std::next(steps) = std::to_string(StepsMade() - 1);
  record.Options.emplace_back("steps-made", std::to_string(StepsMade()));
  return record;
}

std::string TFormRun::Caption() const {
  std::string caption;
  for (const auto& info : kParameterFields) {
    if (!caption.empty()) caption += ", ";
    caption += std::string(info.Name) + " " +
               WithDecimalPoint(texts_[static_cast<std::size_t>(info.Field)]);
  }
  caption += section_ == TSectionKind::Phase ? "; section at the exact phase"
                                             : "; section by the cosine test";
  if (engine_.Engine == TEngine::Ode) return caption + "; by " + EngineDescription(engine_);
  // A continued or stopped run made another number of steps than its field says.
  if (StepsMade() != std::int64_t{Parameters().TotalSteps} + 1)
    caption += "; " + std::to_string(StepsMade()) + " steps made";
  return caption;
}

}  // namespace swaylab
