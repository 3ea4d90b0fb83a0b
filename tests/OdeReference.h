/// \brief The pendulum's equation integrated plainly in extended precision, for the ODE
/// engine's tests: classical Runge-Kutta in long double with sinl and cosl at a fine step,
/// sampled at the exact section times. It shares no code with the engine.
#pragma once
#include <cmath>
#include <vector>

namespace swaylab::test {

struct TReferencePoint {
  long double Time, Theta, Omega;
};

/// θ'' = −θ'/q − sin θ + g cos(w t) from (θ0, ω0) at t = 0, sampled at the times where w t is
/// position + 2π n (n = 0, 1, ...) for `periods` drive periods, with `stepsPerPeriod` steps a
/// period (and as many steps up to the first sample, whatever its distance).
inline std::vector<TReferencePoint> ReferenceSection(long double theta0, long double omega0,
                                                     long double w, long double position,
                                                     long double quality, long double amplitude,
                                                     int periods, int stepsPerPeriod) {
  const long double twoPi = 2 * std::acos(-1.0L);
  auto rate = [&](long double t, long double theta, long double omega, long double& dtheta,
                  long double& domega) {
    dtheta = omega;
    domega = -omega / quality - std::sin(theta) + amplitude * std::cos(w * t);
  };
  long double theta = theta0, omega = omega0, t = 0;
  auto integrate = [&](long double until, int steps) {
    const long double h = (until - t) / steps, start = t;
    for (int i = 0; i < steps; ++i) {
      const long double s = start + i * h;
      long double a1, b1, a2, b2, a3, b3, a4, b4;
      rate(s, theta, omega, a1, b1);
      rate(s + h / 2, theta + h / 2 * a1, omega + h / 2 * b1, a2, b2);
      rate(s + h / 2, theta + h / 2 * a2, omega + h / 2 * b2, a3, b3);
      rate(s + h, theta + h * a3, omega + h * b3, a4, b4);
      theta += h / 6 * (a1 + 2 * a2 + 2 * a3 + a4);
      omega += h / 6 * (b1 + 2 * b2 + 2 * b3 + b4);
    }
    t = until;
  };
  long double first = std::fmod(position, twoPi);
  if (first <= 0) first += twoPi;
  std::vector<TReferencePoint> points;
  for (int n = 0; n < periods; ++n) {
    integrate((first + twoPi * n) / w, stepsPerPeriod);
    points.push_back({t, theta, omega});
  }
  return points;
}

}  // namespace swaylab::test
