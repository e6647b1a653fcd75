#include "network/ui/number_range_error.h"

#include <string>

#include "shell/alerts.h"
#include "toolbox/texts.h"

namespace {
constexpr int kRangeErrorText = 15165;
constexpr int kAlertSound = 13071;
constexpr int kCloseSeconds = 3;
// The size the alert has always had, so that its OK sits where players (and scripts) find it.
constexpr int kWidth = 324;
constexpr int kHeight = 108;
}  // namespace

void ShowNumberRangeError(int low, int high) {
  char text[256] = {};
  LoadText(text, kRangeErrorText, 0);
  const std::string lowText = std::to_string(low);
  const std::string highText = std::to_string(high);
  SubstituteParams(text, lowText.c_str(), highText.c_str(), nullptr, nullptr);
  ShowAlertWithTimeout(0, 1, kWidth, kHeight, kAlertSound, 0, 0, text, kCloseSeconds);
}
