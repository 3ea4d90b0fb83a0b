/// \brief Where and when a record's outputs were made: the date, the commit the program was
/// built from and the processor that ran it.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace swaylab {

struct TProvenance {
  std::string Date;       // "2026-12-18T03:20:00Z", UTC
  std::string Commit;     // 40 hex digits, or "unknown"
  std::string Processor;  // "GenuineIntel, Intel(R) Xeon(R) ...", or "unknown"
  /// Why the date is the clock's and not SOURCE_DATE_EPOCH's; empty when all is well.
  std::string DateWarning;
};

/// The provenance now: SOURCE_DATE_EPOCH's date when the environment has a well-formed one
/// (so that records compare byte for byte), else the clock's.
TProvenance CurrentProvenance();

/// The date a record bears and a warning: `sourceDateEpoch` (null when unset) as seconds since
/// 1970, or `now` with a warning when it is not a whole number of seconds from 0 to year 9999.
struct TRecordDate {
  std::string Text;
  std::string Warning;
};
TRecordDate RecordDate(const char* sourceDateEpoch, std::time_t now);

/// "vendor, model" from the text of /proc/cpuinfo (its first processor's vendor_id and
/// model name); either alone when the other is missing; "unknown" without both.
std::string ProcessorName(std::string_view cpuinfo);

}  // namespace swaylab
