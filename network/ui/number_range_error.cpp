#include "network/ui/number_range_error.h"

#include <string>

#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"
#include "toolbox/texts.h"

namespace {
constexpr int kRangeErrorText = 15165;
constexpr int kAlertSound = 13071;
}  // namespace

void ShowNumberRangeError(int low, int high) {
  char text[256] = {};
  LoadText(text, kRangeErrorText, 0);
  const std::string lowText = std::to_string(low);
  const std::string highText = std::to_string(high);
  SubstituteParams(text, lowText.c_str(), highText.c_str(), nullptr, nullptr);
  PlayResourceSound(kAlertSound);
  ShowMessageDialog(1, 0, 0, text);
}
