/// \brief One step of a run that lies on the section: what every face of the program shows of it.
#pragma once

#include <cstdint>

namespace swaylab {

struct TSectionStep {
  std::int64_t StepIndex = 0;
  double SectionTime = 0;
  double Theta = 0;  // as integrated, never wrapped
  double Omega = 0;
  double ThetaPlot = 0;  // reduced angle
  std::int32_t PixelX = 0;
  std::int32_t PixelY = 0;
};

}  // namespace swaylab
