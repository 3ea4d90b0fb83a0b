/// \brief A parameter sweep: the values of the varied parameter, and one value's run.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "SweepProgress.h"
#include "ode/Engine.h"
#include "sim/PhaseSection.h"
#include "sim/RunMeasures.h"
#include "sim/RunParameters.h"
#include "sim/SectionRows.h"
#include "sim/SectionStep.h"

namespace swaylab {

/// The values of the varied parameter: the k-th of `count` values is A + k * (B - A) / (count - 1)
/// in double arithmetic (A alone for a single value), where A and B are the decimal texts
/// `from` and `to` as a decimal field converts them. Each value's text is made when it is
/// asked for, so that a sweep of any count takes no memory per value.
class TSweepRange {
 public:
  /// Throws EConvertError or EOverflow for a bad bound, and ERangeError when the step between
  /// values is not finite (-1e308 to 1e308).
  TSweepRange(const std::string& from, const std::string& to, int count, bool integerParameter);

  int Count() const { return count_; }
  double From() const { return from_; }
  double To() const { return to_; }
  /// The value's text: for a decimal parameter FloatToStr of the value (with the current
  /// decimal separator); for an integer one, the value rounded to the nearest integer, in
  /// decimal.
  std::string Text(int k) const;

 private:
  double from_, to_;
  int count_;
  bool integerParameter_;
};

/// A range whose values cannot be formed.
class ERangeError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

/// The texts of every value of the range, in order.
std::vector<std::string> SweepValueTexts(const std::string& from, const std::string& to, int count,
                                         bool integerParameter);

/// The rows a value keeps in memory before the rest goes to a temporary file: 65,536 rows,
/// 3 MiB. A sweep holds a few values per thread at once.
inline constexpr std::size_t kValueRowsInMemory = std::size_t{1} << 16;

/// What one value of a sweep gave: its rows (all section steps, or the middle row of each
/// crossing) up to the end of its run or to its fault, and the fault's message and step.
struct TValueResult {
  TSectionRowStore Rows{kValueRowsInMemory};
  std::string Fault;  // empty when the run completed
  /// The step in which the fault came (the map's step, or the equation's), as the value's run
  /// alone reports it; -1 without a fault or for one before the first step (texts that do not
  /// convert, a value that could not run).
  std::int64_t FaultStep = -1;
  /// A stop request ended the run early: its rows are only the first of the value's.
  bool Stopped = false;
  /// The run's Lyapunov exponents, period and verdict, when they were asked for: of the steps
  /// up to the end of the run, or to its fault.
  std::optional<TRunMeasures> Measures;
};

/// How each value of a sweep runs.
struct TValueOptions {
  bool PerCrossing = false;  // one row per crossing of the section
  TSectionKind Section = TSectionKind::Cosine;
  bool Measure = false;  // the run's measures too
  /// Where each value adds its progress, when given; it must outlive the runs.
  TSweepProgress* Progress = nullptr;
  /// The map, or the equation: one row per drive period at the section's exact phase, where
  /// PerCrossing and Section do not apply.
  TEngineSettings Engine = {};
  /// Whether each value keeps its rows (a plane keeps only its measures).
  bool KeepRows = true;
  /// The values in chains of this many consecutive ones (continuation, on the equation only):
  /// each value after a chain's first starts from the state at the drive's phase 0 that the
  /// one before it hands on (TOdeRunEnd::HandedOn), or from its own start when that one
  /// faulted. 1: every value from its own start.
  std::size_t ChainLength = 1;
};

/// Runs one value: the ten field texts read exactly as the window reads them, on this thread
/// alone (a sweep keeps the processors busy with values). A stop request ends it early with
/// the rows it has.
TValueResult RunValue(const TFieldTexts& texts, const TValueOptions& options,
                      std::stop_token stop = {});

/// Takes the result of the value with this index.
using TValueDelivery = std::function<void(std::size_t value, TValueResult&& result)>;

/// Runs several values together on this thread, in lockstep (RunGroup), each giving exactly
/// the result that RunValue gives it: its rows, its fault and its measures. A value whose texts
/// do not convert has that error as its fault and no measures. Each result is delivered as soon
/// as its run ends, so that a short value need not wait for a long one. A stop request ends the
/// values still running within a few thousand steps, with the rows they have.
void RunValues(std::span<const TFieldTexts> values, const TValueOptions& options,
               std::stop_token stop, const TValueDelivery& deliver);

/// Runs whole chains of options.ChainLength values on this thread: the chains' first values
/// together in lanes, then their second values, and so on, each chain's value started from
/// the state its predecessor handed on. A value's result depends on its chain alone. A stop
/// request ends the values running early and gives the rest no run (Stopped).
void RunChainedValues(std::span<const TFieldTexts> values, const TValueOptions& options,
                      std::stop_token stop, const TValueDelivery& deliver);

/// The same, with every result at the end, in the order of the values.
std::vector<TValueResult> RunValues(std::span<const TFieldTexts> values,
                                    const TValueOptions& options, std::stop_token stop = {});

}  // namespace swaylab
