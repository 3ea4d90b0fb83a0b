// The whole run on short step counts against the run written out plainly: the same rows, the
// same progress at every step and the same fault at the same step, with either stepper: the
// one-thread loop, or the drive's cosines from a second thread through its ring of blocks
// (runs long enough to cross blocks, with faults at any step). The fuzzer picks the ten
// field texts from values that reach every path: flat and steep sections, skipped steps,
// negative, zero and huge drives and damping, angles beyond the x87 range, overflows.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../tests/RecordingObserver.h"
#include "../tests/ReferenceRun.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/FloatFaults.h"
#include "sim/RunLoop.h"

namespace {

using swaylab::TParameterField;

std::string Text(double value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

/// A decimal value: mostly ordinary magnitudes, sometimes a special one.
double Decimal(FuzzedDataProvider& data, double typical) {
  static constexpr double kSpecial[] = {0.0,      -0.0,        1e-300, 1e19,
                                        -1e19,    1e23,        1e300,  1.7e308,
                                        -1.7e308, 3.141592654, 6.28,   1.5707963267948966};
  switch (data.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      return kSpecial[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpecial) - 1)];
    case 1:
      return data.ConsumeFloatingPoint<double>();
    default:
      return data.ConsumeFloatingPointInRange<double>(-4 * typical, 4 * typical);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  swaylab::InitFloatEnvironment();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  swaylab::test::TFieldTable fields;
  using F = TParameterField;
  const auto stepper = data.ConsumeBool() ? swaylab::TStepperChoice::DriveThread
                                          : swaylab::TStepperChoice::OneThread;
  const int longest = stepper == swaylab::TStepperChoice::DriveThread ? 20000 : 3000;
  fields.Set(F::ThetaStart, Text(Decimal(data, 3)))
      .Set(F::OmegaStart, Text(Decimal(data, 2)))
      .Set(F::DriveFrequency, Text(Decimal(data, 1000)))
      .Set(F::SectionPosition, Text(Decimal(data, 3.2)))
      .Set(F::QualityFactor, Text(Decimal(data, 4)))
      .Set(F::ForceAmplitude, Text(Decimal(data, 2)))
      .Set(F::TotalSteps, std::to_string(data.ConsumeIntegralInRange<int>(-2, longest)))
      .Set(F::SkippedSteps, std::to_string(data.ConsumeIntegralInRange<int>(-5, 3000)))
      .Set(F::PixelSize, std::to_string(data.ConsumeIntegralInRange<int>(-3, 3)))
      .Set(F::VerticalScale, Text(Decimal(data, 3)));

  const swaylab::test::TRecordedRun view = swaylab::test::RecordRun(fields, 1, stepper);
  const swaylab::test::TReferenceOutcome reference = swaylab::test::RunReference(fields);
  if (view.Fault != reference.Fault || view.ProgressValues != reference.Progress ||
      view.SectionSteps.size() != reference.SectionSteps.size())
    __builtin_trap();
  for (std::size_t i = 0; i < reference.SectionSteps.size(); ++i)
    if (std::memcmp(&view.SectionSteps[i], &reference.SectionSteps[i],
                    sizeof(swaylab::TSectionStep)) != 0)
      __builtin_trap();
  return 0;
}
