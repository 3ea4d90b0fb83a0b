/*
 * Makes one run on a worker thread and returns its rows, optional measures and record, or raises
 * FaultError with the same dict. Rows pass through the row selection to the gatherer, which fills
 * plain vectors, while the calling thread reads only the percent. Once the worker is joined the
 * outcome is read without locks: a stop raises first, a completed run reports 100, and a fault is
 * raised last, when the dict is whole.
 */
#include <atomic>
#include <optional>

#include "Arguments.h"
#include "Calls.h"
#include "Columns.h"
#include "Faults.h"
#include "Watch.h"
#include "ode/EngineRecord.h"
#include "ode/OdeGroup.h"
#include "sim/CrossingFilter.h"
#include "sim/RunMetadata.h"
#include "sim/RunPendulum.h"

namespace swaylab::python {
namespace {

/// The tool's name, in the record and its command.
constexpr const char* kSectionTool = "swaylab-section";

/// Gathers the rows, and the progress for the waiting thread.
class TRowGatherer final : public TRunObserver {
 public:
  explicit TRowGatherer(TRowColumns& rows) : rows_(rows) {}
  void OnSectionStep(const TSectionStep& step) override { rows_.Add(step); }
  // Often enough for a stop to end the run at once.
  std::int64_t ProgressHeartbeat() const override { return 1 << 16; }
  // Written on the run's side and read by the waiting thread; relaxed order is enough, as no other
  // data is read on the strength of it.
  void OnProgress(int percent) override { percent_.store(percent, std::memory_order_relaxed); }
  int Percent() const { return percent_.load(std::memory_order_relaxed); }

 private:
  TRowColumns& rows_;
  std::atomic<int> percent_{0};
};

// Starts as a completed run without a fault; FaultStep is -1 until a fault sets it.
struct TSectionOutcome {
  TRunEnding Ending = TRunEnding::Completed;
  std::string Fault;
  std::int64_t FaultStep = -1;
  std::optional<TRunMeasures> Measures;
};

/// The run as swaylab-section makes it, on the engine the arguments choose.
TSectionOutcome RunSection(const TRunParameters& params, const TRunArguments& args,
                           TRunObserver& rows, std::stop_token stop) {
  TSectionOutcome outcome;
  TRowSelection selection(args.PerCrossing, rows);
  if (args.Engine.Engine == TEngine::Ode) {
    TOdeRunEnd end =
        RunOde(params, args.Engine.StepsPerPeriod, selection.Observer(), stop, args.Measures);
    outcome = {end.Ending, std::move(end.Fault), end.FaultStep, std::move(end.Measures)};
    return outcome;
  }
  // Declared before the run, which is given a pointer to it, so it outlives the run; the pointer
  // is null when no measures are asked for.
  std::optional<TRunMeasurer> measurer;
  if (args.Measures) measurer.emplace(params);
  TPendulumRun run(params,
                   {.DriveThread = args.Threads > 1 ? TDriveThread::Automatic : TDriveThread::Never,
                    .Section = args.Section,
                    .Measurer = measurer ? &*measurer : nullptr});
  try {
    outcome.Ending = run.Advance(selection.Observer(), stop);
  } catch (const ERuntimeError& error) {
    // Replaces the whole outcome, so the measures have to be set after it.
    outcome = {TRunEnding::Faulted, error.what(), run.FaultStep(), std::nullopt};
  }
  selection.Finish();
  if (measurer) outcome.Measures = measurer->Result();
  return outcome;
}

}  // namespace

// Needs the GIL; text that is not JSON raises Python's own error from json.loads.
py::object RecordDict(const std::string& json) {
  return py::module_::import("json").attr("loads")(json);
}

py::dict Section(const py::kwargs& kwargs) {
  const TRunArguments args = ReadSectionArguments(kwargs);
  TRunParameters params;
  try {
    params = ReadRunParameters(args.Texts);
  } catch (const EFieldError& error) {
    RaiseFieldError(error);
  }
  TWatch watch(args.Progress);
  TRowColumns rows;
  TRowGatherer gatherer(rows);
  TSectionOutcome outcome;
  watch.RunOnWorker([&] { outcome = RunSection(params, args, gatherer, watch.StopToken()); },
                    [&] { return std::pair<std::int64_t, std::int64_t>(gatherer.Percent(), 100); });
  watch.RaiseIfStopped();
  // A faulted run leaves the reported progress where it stood.
  if (outcome.Ending == TRunEnding::Completed) {
    watch.LookNow(100, 100);
    watch.RaiseIfStopped();
  }
  py::dict result = RowArrays(rows);
  if (args.Measures) {
    TMeasureColumns measures;
    // An entry goes in even when the run gave no measures, so the arrays have length one.
    measures.Measures.push_back(outcome.Measures.value_or(NoMeasures()));
    result["measures"] = MeasureArrays(measures);
  }
  result["record"] = RecordDict(RunMetadataJson(WithEngine(
      SectionRecord(kSectionTool, args.Texts, args.PerCrossing, args.Section), args.Engine)));
  if (outcome.Ending == TRunEnding::Faulted)
    RaiseFault(outcome.Fault, outcome.FaultStep, std::move(result));
  return result;
}

}  // namespace swaylab::python
