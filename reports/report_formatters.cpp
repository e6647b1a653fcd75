/*
 * Writes two force values as a one-decimal ratio and pads numbers to a column width; the ratio's
 * buffer must hold 256 characters.
 */
#include "reports/report_formatters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolbox/texts.h"

namespace {

// Whole part and tenth of a ratio above 1, the tenth rounded and carried into the whole part.
void SplitRatio(float r, int* whole, int* tenth) {
  *whole = int(r);
  *tenth = int((r - float(*whole) + 0.05f) * 10.0f);
  // For 1.97 the tenth comes out as 10 (0.97 + 0.05 is 1.02), so the carry gives 2 and 0, and the
  // text is "2:1".
  if (*tenth >= 10) {
    *whole += 1;
    *tenth -= 10;
  }
}

}  // namespace

void FormatForceRatio(int a, int b, char* out) {
  out[0] = '\0';
  if (a == 0) {
    std::snprintf(out, 256, "0:%d", b);
    return;
  }
  if (b == 0) {
    std::snprintf(out, 256, "%d:0", a);
    return;
  }
  // A negative value counts as 1, and zeros have returned above, so neither this division nor the
  // inverse below divides by zero.
  const float fa = a < 0 ? 1.0f : float(a);
  const float fb = b < 0 ? 1.0f : float(b);
  const float r = fa / fb;
  int whole = 0, tenth = 0;
  if (r > 1.0f) {
    SplitRatio(r, &whole, &tenth);
    if (tenth != 0) {
      std::snprintf(out, 256, "%d.%d:1", whole, tenth);
    } else {
      std::snprintf(out, 256, "%d:1", whole);
    }
  } else {
    SplitRatio(1.0f / r, &whole, &tenth);
    if (tenth != 0) {
      std::snprintf(out, 256, "1:%d.%d", whole, tenth);
    } else {
      std::snprintf(out, 256, "1:%d", whole);
    }
  }
}

void PadNumberText(char* text, int width) {
  const int length = int(std::strlen(text));
  int wanted = std::abs(width);
  if (wanted > kMaxTextLength) wanted = kMaxTextLength;
  if (length >= wanted) return;
  if (width > 0) {
    // Source and target can overlap, hence memmove; the extra byte takes the terminator along.
    std::memmove(text + (wanted - length), text, std::size_t(length) + 1);
    std::memset(text, ' ', std::size_t(wanted - length));
  } else {
    std::memset(text + length, '.', std::size_t(wanted - length));
    text[wanted] = '\0';
  }
}

// Width 5 turns 42 into three spaces and "42", width -5 into "42..."; a longer number is not cut.
void AppendPaddedNumber(int number, char* text, int width) {
  char digits[256] = {};
  std::snprintf(digits, sizeof digits, "%d", number);
  PadNumberText(digits, width);
  AppendText(text, digits);
}
