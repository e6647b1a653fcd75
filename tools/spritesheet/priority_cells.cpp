// The Target Priorities window's radius slider: the scale (0 to 2000 m, a tick every 200 m) and
// the knob that runs along its foot.
#include "canvas.h"

namespace {

constexpr Rgb kGround = {89, 122, 25};  // the dialog green
constexpr Rgb kScale = {255, 204, 0};
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kKnob = {255, 255, 153};

constexpr int kSliderLeft = 45, kSliderTop = 366, kSliderWidth = 110, kSliderHeight = 21;
constexpr int kKnobLeft = 1, kKnobTop = 330, kKnobWidth = 11, kKnobHeight = 7;
// The knob's centre stands 2 pixels in from the slider's left at 0 m, 100 pixels on at 2000 m.
constexpr int kZeroX = 2;

}  // namespace

void DrawPriorityCells(Canvas& c) {
  c.Fill(kSliderLeft, kSliderTop, kSliderLeft + kSliderWidth, kSliderTop + kSliderHeight, kGround);
  const int y = kSliderTop + 11;
  c.Fill(kSliderLeft + kZeroX, y, kSliderLeft + kZeroX + 101, y + 2, kScale);
  for (int i = 0; i <= 10; ++i) {
    const int x = kSliderLeft + kZeroX + i * 10;
    const int length = i % 5 == 0 ? 8 : 4;
    c.Fill(x, y - length, x + 1, y, kScale);
  }
  c.Fill(kKnobLeft, kKnobTop, kKnobLeft + kKnobWidth, kKnobTop + kKnobHeight, kKnob);
  c.Frame(kKnobLeft, kKnobTop, kKnobLeft + kKnobWidth, kKnobTop + kKnobHeight, kBlack);
  c.Fill(kKnobLeft + 5, kKnobTop + 1, kKnobLeft + 6, kKnobTop + kKnobHeight - 1, kBlack);
}
