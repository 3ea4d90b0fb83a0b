/// \brief The sine unit's floor for classical Runge-Kutta: four dependent vector sines per
/// lane-step and nothing else, for `lanes` lanes (a multiple of 64) over `steps` steps.
#pragma once
#include <cstdint>

double SineFloorAvx512(int lanes, std::int64_t steps);
double SineFloorAvx2(int lanes, std::int64_t steps);
