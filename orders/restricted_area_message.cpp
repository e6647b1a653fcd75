/*
 * Builds the refusal text for a restricted area and shows it as an alert. The text opens with a
 * whole-area wording or with a radius and UTM position, and a table of flag bits then supplies the
 * forbidden actions.
 */
#include "orders/restricted_area_message.h"

#include <string>

#include "gamedata/combat_presenter.h"
#include "gamedata/support_records.h"
#include "gamedata/utm_text.h"
#include "toolbox/sound_ids.h"

std::string RestrictedAreaMessage(const RestrictedArea& area) {
  std::string text;
  if (area.value != 0) {
    text = "By order of higher headquarters, the following actions are not allowed in this area: ";
  } else {
    char utm[16] = {};
    FormatUtmText(utm, area.centre.h, area.centre.v);
    text = "By order of higher headquarters, the following actions are not allowed within " +
           std::to_string(area.radius) + " meters of UTM" + utm + ": ";
  }
  // The table's order, not the bit values, sets the order in the message: flags 0x21 append
  // "airstrike, artillery HE fires, ".
  static const struct {
    std::uint16_t bit;
    const char* text;
  } kActions[] = {{0x01, "airstrike"},           {0x20, "artillery HE fires"},
                  {0x10, "artillery ICM fires"}, {0x08, "artillery smoke fires"},
                  {0x04, "artillery laid mines"}, {0x02, "hand laid mines"}};
  for (const auto& action : kActions) {
    if ((area.flags & action.bit) != 0) text += std::string(action.text) + ", ";
  }
  return text;
}

void ShowRestrictedAreaMessage(const RestrictedArea* area) {
  // A null area means nothing forbids the action, so no alert appears.
  if (area == nullptr) return;
  const std::string text = RestrictedAreaMessage(*area);
  g_combatPresenter->ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, 0, text.c_str());
}
