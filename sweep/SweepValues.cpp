#include "SweepValues.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "ode/OdeGroup.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"
#include "runtime/X87Math.h"
#include "sim/CrossingFilter.h"
#include "sim/RunGroup.h"
#include "sim/RunLoop.h"
#include "sim/RunPendulum.h"

namespace swaylab {
namespace {

/// A value's rows, kept in order, and its progress added to the sweep's.
class TRowKeeper final : public TRunObserver {
 public:
  TRowKeeper(TSectionRowStore& rows, const TValueOptions& options)
      : rows_(rows), progress_(options.Progress), keep_(options.KeepRows) {}
  void OnSectionStep(const TSectionStep& step) override {
    if (keep_) rows_.Add(step);
  }
  void OnProgress(int percent) override {
    // The heartbeat repeats a value; a fault's progress may be anything.
    if (progress_ == nullptr || percent <= percent_ || percent > 100) return;
    progress_->Add(percent - percent_);
    percent_ = percent;
  }
  // Often enough for a stop request to end a long value at once.
  std::int64_t ProgressHeartbeat() const override { return 1 << 16; }
  /// The value has ended (not stopped): the rest of its 100 points.
  void Finish() { OnProgress(100); }

 private:
  TSectionRowStore& rows_;
  TSweepProgress* progress_;
  bool keep_;
  int percent_ = 0;
};

/// One value of a group: where its rows go, and its measurer.
struct TGroupValue {
  TGroupValue(TValueResult& result, const TValueOptions& options)
      : Keeper(result.Rows, options), Selection(options.PerCrossing, Keeper) {}
  TRowKeeper Keeper;
  TRowSelection Selection;
  std::optional<TRunMeasurer> Measurer;
};

}  // namespace

TSweepRange::TSweepRange(const std::string& from, const std::string& to, int count,
                         bool integerParameter)
    : count_(count), integerParameter_(integerParameter) {
  const TX87ControlScope controlWord;
  from_ = StoreDouble(StrToFloat(from));
  to_ = StoreDouble(StrToFloat(to));
  if (count > 1 && !std::isfinite((static_cast<double>(count - 1) * (to_ - from_)) /
                                  static_cast<double>(count - 1)))
    throw ERangeError("the values from " + from + " to " + to + " are too far apart to step");
}

std::string TSweepRange::Text(int k) const {
  const TX87ControlScope controlWord;
  // Plain double arithmetic (SSE), in the order written: k * (B - A), then / (K - 1).
  const double value = count_ == 1 ? from_
                                   : from_ + (static_cast<double>(k) * (to_ - from_)) /
                                                 static_cast<double>(count_ - 1);
  if (!integerParameter_) return FloatToStr(value);
  // Every digit of the largest double (309), its sign and the terminating zero.
  char buffer[DBL_MAX_10_EXP + 3];
  // Ties to even under the default rounding; + 0.0 makes -0 a plain 0.
  std::snprintf(buffer, sizeof buffer, "%.0f", std::nearbyint(value) + 0.0);
  return buffer;
}

std::vector<std::string> SweepValueTexts(const std::string& from, const std::string& to, int count,
                                         bool integerParameter) {
  const TSweepRange range(from, to, count, integerParameter);
  std::vector<std::string> texts;
  for (int k = 0; k < count; ++k) texts.push_back(range.Text(k));
  return texts;
}

namespace {
/// A value's result from the end of its run on the equation.
void TakeOdeEnd(TValueResult& result, TRowKeeper& keeper, TOdeRunEnd&& end) {
  result.Fault = std::move(end.Fault);
  result.FaultStep = end.FaultStep;
  result.Stopped = end.Ending == TRunEnding::Stopped;
  if (!result.Stopped) keeper.Finish();
  result.Measures = std::move(end.Measures);
}

/// The values of a group on the equation: all in lanes, each delivered as it ends. With
/// `states`, one per value: a value starts from the state it holds, if any, and leaves there
/// the state its run hands on (nothing when it faulted).
void RunOdeValues(std::span<const TFieldTexts> values, const TValueOptions& options,
                  std::stop_token stop, const TValueDelivery& deliver,
                  std::vector<std::optional<TOdeState>>* states = nullptr) {
  std::vector<TValueResult> results(values.size());
  std::vector<std::unique_ptr<TRowKeeper>> keepers;
  std::vector<TOdeRun> runs;
  std::vector<std::size_t> runValue;  // the value of each run
  for (std::size_t v = 0; v < values.size(); ++v) {
    try {
      TRunParameters params = ReadRunParameters(values[v]);
      if (states != nullptr && (*states)[v]) {
        params.ThetaStart = (*states)[v]->Theta;
        params.OmegaStart = (*states)[v]->Omega;
      }
      keepers.push_back(std::make_unique<TRowKeeper>(results[v].Rows, options));
      runs.push_back({params, keepers.back().get(), options.Measure, states != nullptr});
      runValue.push_back(v);
    } catch (const ERuntimeError& error) {
      if (states != nullptr) (*states)[v].reset();
      results[v].Fault = error.what();
      if (options.Progress != nullptr) options.Progress->Add(100);
      deliver(v, std::move(results[v]));
    }
  }
  RunOdeGroup(runs, options.Engine.StepsPerPeriod, stop, [&](std::size_t r, TOdeRunEnd&& end) {
    TValueResult& result = results[runValue[r]];
    if (states != nullptr) (*states)[runValue[r]] = end.HandedOn;
    TakeOdeEnd(result, *keepers[r], std::move(end));
    deliver(runValue[r], std::move(result));
  });
}
}  // namespace

TValueResult RunValue(const TFieldTexts& texts, const TValueOptions& options,
                      std::stop_token stop) {
  if (options.Engine.Engine == TEngine::Ode) {
    TValueResult result;
    RunOdeValues(std::span(&texts, 1), options, stop,
                 [&](std::size_t, TValueResult&& value) { result = std::move(value); });
    return result;
  }
  TValueResult result;
  TRowKeeper keeper(result.Rows, options);
  TRowSelection selection(options.PerCrossing, keeper);
  std::optional<TRunMeasurer> measurer;
  TRunPoint point;  // RunPendulum's run, whose point keeps the step of a fault
  try {
    const TRunParameters params = ReadRunParameters(texts);
    if (options.Measure) measurer.emplace(params);
    point = StartPoint(params);
    result.Stopped = RunStepsWith(ChooseStepper(params, TDriveThread::Never), options.Section,
                                  params, selection.Observer(), stop, point, params.TotalSteps,
                                  measurer ? &*measurer : nullptr) == TRunEnding::Stopped;
  } catch (const ERuntimeError& error) {
    result.Fault = error.what();
    result.FaultStep = point.FaultStep;
  }
  selection.Finish();
  if (!result.Stopped) keeper.Finish();
  if (measurer) result.Measures = measurer->Result();
  return result;
}

void RunValues(std::span<const TFieldTexts> values, const TValueOptions& options,
               std::stop_token stop, const TValueDelivery& deliver) {
  if (options.Engine.Engine == TEngine::Ode) return RunOdeValues(values, options, stop, deliver);
  std::vector<TValueResult> results(values.size());
  // The runs point at their values' keepers, selections and measurers, which stay in place.
  std::vector<std::unique_ptr<TGroupValue>> groupValues;
  std::vector<TGroupRun> runs;
  std::vector<std::size_t> runValue;  // the value of each run
  for (std::size_t v = 0; v < values.size(); ++v) {
    TRunParameters params;
    try {
      params = ReadRunParameters(values[v]);
    } catch (const ERuntimeError& error) {
      results[v].Fault = error.what();
      if (options.Progress != nullptr) options.Progress->Add(100);
      deliver(v, std::move(results[v]));
      continue;
    }
    TGroupValue& value =
        *groupValues.emplace_back(std::make_unique<TGroupValue>(results[v], options));
    if (options.Measure) value.Measurer.emplace(params);
    runs.push_back(
        {params, &value.Selection.Observer(), value.Measurer ? &*value.Measurer : nullptr});
    runValue.push_back(v);
  }
  RunGroup(runs, options.Section, stop, [&](std::size_t r, const TGroupRunEnd& end) {
    TGroupValue& value = *groupValues[r];
    TValueResult& result = results[runValue[r]];
    value.Selection.Finish();
    result.Fault = end.Fault;
    result.FaultStep = end.FaultStep;
    result.Stopped = end.Ending == TRunEnding::Stopped;
    if (!result.Stopped) value.Keeper.Finish();
    if (value.Measurer) result.Measures = value.Measurer->Result();
    deliver(runValue[r], std::move(result));
  });
}

void RunChainedValues(std::span<const TFieldTexts> values, const TValueOptions& options,
                      std::stop_token stop, const TValueDelivery& deliver) {
  if (options.Engine.Engine != TEngine::Ode)
    throw ERuntimeError(
        "continuation needs the equation's engine: the map's state is not handed on");
  const std::size_t length = std::max<std::size_t>(1, options.ChainLength);
  const std::size_t chains = values.size() / length;
  std::vector<std::optional<TOdeState>> states(chains);
  std::vector<TFieldTexts> row(chains);
  for (std::size_t place = 0; place < length; ++place) {
    if (stop.stop_requested()) {
      for (std::size_t chain = 0; chain < chains; ++chain)
        for (std::size_t rest = place; rest < length; ++rest) {
          TValueResult stopped;
          stopped.Stopped = true;
          deliver(chain * length + rest, std::move(stopped));
        }
      return;
    }
    for (std::size_t chain = 0; chain < chains; ++chain)
      row[chain] = values[chain * length + place];
    RunOdeValues(
        row, options, stop,
        [&](std::size_t chain, TValueResult&& result) {
          deliver(chain * length + place, std::move(result));
        },
        &states);
  }
}

std::vector<TValueResult> RunValues(std::span<const TFieldTexts> values,
                                    const TValueOptions& options, std::stop_token stop) {
  std::vector<TValueResult> results(values.size());
  RunValues(values, options, stop,
            [&](std::size_t value, TValueResult&& result) { results[value] = std::move(result); });
  return results;
}

}  // namespace swaylab
