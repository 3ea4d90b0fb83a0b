/*
 * Turns a computed basin into its two written forms: a CSV of every start's label, and a run
 * record holding the parameters, the options, a command line and the results. WriteBasinLabels
 * streams the grid into the file in blocks, while BasinRecord only builds a value and writes
 * nothing. The attractors and diagnostics go into the record as JSON text made by the helpers
 * here, with DiagnoseBasin supplying the diagnostics from the labels.
 */
#include "BasinRecord.h"

#include <algorithm>
#include <cmath>

#include "runtime/NumberText.h"
#include "runtime/ProgramVersion.h"
#include "sim/CsvNumber.h"

namespace swaylab {
namespace {

/// A JSON number; null for one that is not finite.
std::string JsonNumber(double value) {
  // JSON has no literal for NaN or infinity, so writing one would make the whole record unreadable
  // to a parser.
  if (!std::isfinite(value)) return "null";
  std::string text;
  AppendCsvNumber(text, value);
  return text;
}

// Each orbit must hold at least one point, since the first stands for the attractor. The entry
// labelled 0 must come first: it alone is written without a leading comma.
std::string AttractorsJson(const TBasin& basin) {
  std::string json = "[";
  for (const TBasinAttractor& a : basin.Attractors) {
    const TSectionPoint& point = a.Orbit.Points.front();
    json += a.Label == 0 ? "\n" : ",\n";
    json += "    {\"label\": " + std::to_string(a.Label) +
            ", \"period\": " + std::to_string(a.Orbit.Period) +
            ", \"rotation\": " + JsonNumber(a.Orbit.Rotation()) +
            ", \"theta\": " + JsonNumber(point.Theta) + ", \"omega\": " + JsonNumber(point.Omega) +
            ", \"share\": " + JsonNumber(basin.Share(a)) + "}";
  }
  // With no attractors the result is "[]" on one line.
  return json + (basin.Attractors.empty() ? "]" : "\n  ]");
}

std::string DiagnosticsJson(const TBasinDiagnostics& d) {
  return "{\"basin_entropy\": " + JsonNumber(d.Entropy.Basin) +
         ", \"boundary_entropy\": " + JsonNumber(d.Entropy.Boundary) +
         ", \"uncertainty_exponent\": " + JsonNumber(d.Uncertainty.Exponent) +
         ", \"boundary_dimension\": " + JsonNumber(d.Uncertainty.Dimension) + "}";
}

}  // namespace

std::string BasinBoundText(double bound) {
  std::string text;
  AppendCsvNumber(text, bound);
  return text;
}

TBasinDiagnostics DiagnoseBasin(const TBasin& basin) {
  return {BasinEntropy(basin.Labels, basin.Settings.Cells),
          BasinUncertainty(basin.Labels, basin.Settings.Cells)};
}

std::string WriteBasinLabels(TOutputFile& file, const TBasin& basin) {
  const TBasinSettings& s = basin.Settings;
  std::string buffer = "theta0,omega0,label\n";
  for (int j = 0; j < s.Cells; ++j) {
    // ω0 is the same along a row, so it is formed once per row and only θ0 changes in the inner
    // loop.
    const double omega = StartOmega(s, j);
    for (int i = 0; i < s.Cells; ++i) {
      AppendCsvNumber(buffer, StartTheta(s, i));
      buffer += ',';
      AppendCsvNumber(buffer, omega);
      buffer += ',';
      // Row j, column i: with 200 cells across, i = 3 and j = 2 read label 2 × 200 + 3 = 403.
      AppendCsvInteger(buffer, basin.Labels[static_cast<std::size_t>(j) * s.Cells + i]);
      buffer += '\n';
    }
    // Checked once per row, so the buffer can pass 65536 bytes by up to a row before it is
    // written. A failed write ends the work at once with the file's error.
    if (buffer.size() >= (1 << 16)) {
      if (!file.Write(buffer)) return file.Error();
      buffer.clear();
    }
  }
  // The rows left since the last block; for a small grid this is the whole text, header included.
  if (!file.Write(buffer)) return file.Error();
  return {};
}

TRunMetadata BasinRecord(const TFieldTexts& texts, const TBasinRangeTexts& ranges,
                         const TBasin& basin, const TBasinDiagnostics& diagnostics) {
  const TBasinSettings& s = basin.Settings;
  TRunMetadata record{
      std::string(kBasinsToolName), ProgramVersion(), {}, {}, {std::string(kBasinsToolName)}};
  // The fields a basin does not take stay out of the record.
  for (const auto& info : kParameterFields)
    if (std::find(std::begin(kBasinFields), std::end(kBasinFields), info.Field) ==
        std::end(kBasinFields))
      record.Omitted.push_back(info.Field);
  // The same text goes into the record and its command, so the two cannot disagree on a
  // parameter's digits.
  for (const TParameterField field : kBasinFields) {
    const std::string text = WithDecimalPoint(texts[static_cast<std::size_t>(field)]);
    record.Texts[static_cast<std::size_t>(field)] = text;
    record.Command.insert(record.Command.end(), {"--" + std::string(ParameterName(field)), text});
  }
  record.Options = {{"grid", std::to_string(s.Cells)},
                    {"theta-range", ranges.ThetaLow + " " + ranges.ThetaHigh},
                    {"omega-range", ranges.OmegaLow + " " + ranges.OmegaHigh},
                    {"max-periods", std::to_string(s.MaxPeriods)},
                    {"steps-per-period", std::to_string(s.StepsPerPeriod)}};
  // A range is two separate arguments here, whereas the options above join its bounds with a
  // space.
  record.Command.insert(
      record.Command.end(),
      {"--grid", std::to_string(s.Cells), "--theta-range", ranges.ThetaLow, ranges.ThetaHigh,
       "--omega-range", ranges.OmegaLow, ranges.OmegaHigh, "--max-periods",
       std::to_string(s.MaxPeriods), "--steps-per-period", std::to_string(s.StepsPerPeriod)});
  // The values are JSON text already: plain numbers, an array and an object.
  record.Members = {{"starts", std::to_string(basin.StartCount())},
                    {"unresolved", std::to_string(basin.Unresolved)},
                    {"attractors", AttractorsJson(basin)},
                    {"diagnostics", DiagnosticsJson(diagnostics)}};
  return record;
}

}  // namespace swaylab
