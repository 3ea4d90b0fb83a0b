/*
 * Gathers what a record says about its origin: date, commit and processor. CurrentProvenance reads
 * the environment, the clock and /proc/cpuinfo and passes the results to RecordDate and
 * ProcessorName, which work from their arguments alone. An unusable date setting does not fail the
 * call: the current date is used and a warning text is returned beside it.
 */
#include "Provenance.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ProgramVersion.h"

namespace swaylab {
namespace {

/// The last second of year 9999: four digits of year, as ISO 8601 writes them.
constexpr long long kLatestSecond = 253402300799LL;

std::string UtcText(std::time_t seconds) {
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

/// The value of "name<tabs> : value" lines, of the first such line; empty when none.
std::string CpuinfoValue(std::string_view cpuinfo, std::string_view name) {
  std::size_t start = 0;
  while (start < cpuinfo.size()) {
    std::size_t end = cpuinfo.find('\n', start);
    if (end == std::string_view::npos) end = cpuinfo.size();
    const std::string_view line = cpuinfo.substr(start, end - start);
    // Advanced before the line is examined, so that each `continue` below moves on to the next
    // line.
    start = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view key = line.substr(0, colon);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
    // The whole key must match once its padding is gone, so a "model" line is not taken for "model
    // name".
    if (key != name) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.remove_suffix(1);
    return std::string(value);
  }
  return {};
}

}  // namespace

TRecordDate RecordDate(const char* sourceDateEpoch, std::time_t now) {
  if (sourceDateEpoch == nullptr) return {UtcText(now), {}};
  const std::string text = sourceDateEpoch;
  // At most twelve digits keeps std::stoll from throwing for a number out of range. Twelve digits
  // can still lie beyond year 9999, which the next test catches. Signs, blanks and an empty text
  // are refused too.
  const bool digits = !text.empty() && text.size() <= 12 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  if (digits && std::stoll(text) <= kLatestSecond)
    return {UtcText(static_cast<std::time_t>(std::stoll(text))), {}};
  return {UtcText(now), "SOURCE_DATE_EPOCH '" + text +
                            "' is not a whole number of seconds since 1970; the record bears the "
                            "current date"};
}

std::string ProcessorName(std::string_view cpuinfo) {
  const std::string vendor = CpuinfoValue(cpuinfo, "vendor_id");
  const std::string model = CpuinfoValue(cpuinfo, "model name");
  if (vendor.empty() && model.empty()) return "unknown";
  // One of the two is empty here, so joining them gives the other without a comma.
  if (vendor.empty() || model.empty()) return vendor + model;
  return vendor + ", " + model;
}

TProvenance CurrentProvenance() {
  TProvenance provenance;
  TRecordDate date = RecordDate(std::getenv("SOURCE_DATE_EPOCH"), std::time(nullptr));
  provenance.Date = std::move(date.Text);
  provenance.DateWarning = std::move(date.Warning);
  provenance.Commit = ProgramCommit();
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::ostringstream text;
  text << cpuinfo.rdbuf();
  // If /proc/cpuinfo cannot be read, the text is empty and the name becomes "unknown".
  provenance.Processor = ProcessorName(text.str());
  return provenance;
}

}  // namespace swaylab
