// Sounds of network play: someone asks to join (a knock), a situation update comes (a rising
// sweep), a network setting changed (a soft double tick), an exchange comes (a falling pair) and
// the log-on (a short dial-like trill).
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// A tone with a linear glide from one frequency to another and short fades at both ends.
void AddGlide(std::vector<double>& s, double start, double length, double from, double to,
              double volume) {
  const std::size_t first = std::size_t(start * kRate);
  const std::size_t n = std::size_t(length * kRate);
  if (s.size() < first + n) s.resize(first + n, 0.0);
  double phase = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double f = from + (to - from) * (t / length);
    phase += 2 * kPi * f / kRate;
    const double fade = std::min(1.0, std::min(t, length - t) / 0.01);
    s[first + i] += volume * fade * std::sin(phase);
  }
}

}  // namespace

std::vector<std::pair<int, std::vector<double>>> NetworkSounds() {
  std::vector<double> knock;
  for (int i = 0; i < 3; ++i) AddGlide(knock, i * 0.16, 0.06, 180, 120, 0.6);
  std::vector<double> updateComing;
  AddGlide(updateComing, 0.0, 0.5, 300, 900, 0.35);
  std::vector<double> setting;
  AddGlide(setting, 0.0, 0.04, 1500, 1500, 0.4);
  AddGlide(setting, 0.1, 0.04, 1800, 1800, 0.4);
  std::vector<double> exchangeComing;
  AddGlide(exchangeComing, 0.0, 0.15, 700, 700, 0.35);
  AddGlide(exchangeComing, 0.18, 0.25, 500, 500, 0.35);
  std::vector<double> logOn;
  for (int i = 0; i < 8; ++i) AddGlide(logOn, i * 0.07, 0.05, i % 2 ? 1200 : 950, i % 2 ? 1200 : 950, 0.3);
  return {{3002, knock}, {3004, updateComing}, {3006, setting}, {3007, exchangeComing},
          {19015, logOn}};
}
