/// \brief A parameter sweep: the values of the varied parameter, and one value's run.
#pragma once

#include <array>
#include <stop_token>
#include <string>
#include <vector>

#include "sim/RunParameters.h"
#include "sim/SectionStep.h"

namespace swaylab {

/// The texts of the varied parameter: the k-th of `count` values is A + k * (B - A) / (count - 1)
/// in double arithmetic (A alone for a single value), where A and B are the decimal texts
/// `from` and `to` as a decimal field converts them. A decimal parameter's text is FloatToStr of
/// its value (with the current decimal separator); an integer parameter's is the value rounded
/// to the nearest integer, in decimal. Throws EConvertError or EOverflow for a bad bound.
std::vector<std::string> SweepValueTexts(const std::string& from, const std::string& to, int count,
                                         bool integerParameter);

/// What one value of a sweep gave: its rows (all section steps, or the middle row of each
/// crossing) up to the end of its run or to its fault, and the fault's message.
struct TValueResult {
  std::vector<TSectionStep> Rows;
  std::string Fault;  // empty when the run completed
};

/// Runs one value: the ten field texts read exactly as the window reads them, on this thread
/// alone (a sweep keeps the processors busy with values). A stop request ends it early with
/// the rows it has.
TValueResult RunValue(const TFieldTexts& texts, bool perCrossing, std::stop_token stop = {});

}  // namespace swaylab
