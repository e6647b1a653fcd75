/*
 * Asks the umpire whether a newcomer may join, showing who it is and where the two games differ.
 * The dialog is laid out from top to bottom with a running y, with editable call sign, PIN and
 * role in a team game and plain labels otherwise. The loop then keeps serving new connections
 * while it waits for an answer. Only an accepted answer writes to the player record and to
 * sendUpdate, and the fields are read before the window is disposed of.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "network/join_handshake.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/transport.h"
#include "network/ui/net_dialog_parts.h"
#include "network/ui/network_dialogs.h"
#include "network/ui/number_range_error.h"
#include "platform/ui/sound.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/window_drags.h"

namespace {

constexpr int kItemNo = 202;
constexpr int kItemSendUpdate = 203;
constexpr int kItemForce = 211;  // 211..218
constexpr int kItemCallSign = 233;
constexpr int kItemPin = 235;
constexpr int kItemObserver = 238;
constexpr int kItemObserverLabel = 240;
constexpr int kSoundAsk = 3002;

std::string ClockText(const JoinRecord& r) {
  // The remainders keep both numbers to two digits, so the text is five characters long, as in
  // 07:05.
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u", unsigned(r.clockHour % 100),
                unsigned(r.clockMinute % 100));
  return text;
}

std::string ColourName(int force) {
  char colour[64] = {};
  ForceColourName(colour, force);
  return colour;
}

std::string ObserverInBrackets() {
  return "[" + LoadTextString(5547) + "]";
}

void SelectRole(PortRecord* d, int chosen) {
  // The force ids are consecutive and force f sits at 210 + f, so one loop clears the seven others
  // while it sets the chosen one.
  for (int id = kItemForce; id < kItemForce + 8; ++id) SetItemValue(d, id, 0, id == chosen);
  SetItemValue(d, kItemObserver, 0, chosen == kItemObserver);
  if (chosen == kItemObserver) {
    HideDialogItem(d, kItemPin, 0);
    ShowDialogItem(d, kItemObserverLabel, 0);
    // 201 is the PIN that marks an observer. Choosing a force empties the field, so that this mark
    // cannot stay behind as a player's PIN.
    SetItemText(d, kItemPin, 0, "201");
  } else {
    ShowDialogItem(d, kItemPin, 0);
    HideDialogItem(d, kItemObserverLabel, 0);
    SetItemText(d, kItemPin, 0, "");
  }
  DrawMockDialog(d, 0);
}

// The reverse of the id arithmetic: button 213 gives force 3. With no force button set the answer
// is 0.
int ChosenForce(PortRecord* d) {
  for (int id = kItemForce; id < kItemForce + 8; ++id)
    if (GetItemValue(d, id, 0)) return id - kItemForce + 1;
  return 0;
}

bool PinTakenByOther(int pin) {
  if (g_netPlayers == nullptr) return false;
  for (const NetPlayer* p = g_netPlayers; p != nullptr; p = p->next)
    if (p->pin == pin) return true;
  return false;
}

}  // namespace

// Returns 1 for a yes, 0 for a no or when the dialog cannot be created; in the second case player
// and sendUpdate are left untouched.
int JoinRequestDialog(int mask, NetPlayer* player, const JoinRecord& own, const JoinRecord& other,
                      int* sendUpdate) {
  const bool teams = (g_gameMode & MODE_TEAMS_NETWORK) != 0;
  // A differing turn or clock brings three lines each, counted here at half a row per line:
  // neither gives 2 rows and a height of 240, one gives 3 and 260, both give 5 and 300.
  const int rows = ((mask & MISMATCH_TURN ? 3 : 0) + (mask & MISMATCH_CLOCK ? 3 : 0)) / 2 + 2;
  const int height = 200 + 20 * rows;
  PortRecord* saved = g_currentPort;
  const PackedPoint at = g_prefs.adminWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 430, height, "", &at);
  if (d == nullptr) return 0;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  d->defaultItem = AddOkButton(d, 360, 26, 420, 46);
  {
    DialogItem* no = AddCancelButton(d, 290, 26, 350, 46);
    if (no != nullptr) {
      // The button is made as Cancel but takes its own id, and the loop knows a refusal by that
      // id.
      no->id = kItemNo;
      std::strncpy(no->text, LoadTextString(15069).c_str(), 255);
    }
  }
  int y = 26;
  AddLabel(d, Rect(10, y, 280, y + 16), LoadTextString(5544));
  y += 24;
  AddLabel(d, Rect(10, y, 150, y + 16), LoadTextString(5545));
  AddEditField(d, Rect(150, y, 280, y + 16), other.callSign, kItemCallSign, 15, false);
  y += 22;
  const int pinPref = other.pin;
  if (!teams) {
    std::string pinText = std::to_string(pinPref);
    if (pinPref == 201) pinText += " " + ObserverInBrackets();
    AddLabel(d, Rect(10, y, 420, y + 16), LoadTextString(5546) + " " + pinText);
    y += 20;
    // With two sides, any force but 2 is shown as force 1.
    const std::string force =
        pinPref == 201 ? LoadTextString(19156) : ColourName(other.force == 2 ? 2 : 1);
    AddLabel(d, Rect(10, y, 420, y + 16), LoadTextString(5548) + " " + force);
    y += 22;
  } else {
    AddLabel(d, Rect(10, y, 150, y + 16), LoadTextString(5546));
    AddEditField(d, Rect(150, y, 190, y + 16), pinPref == 0 ? "" : std::to_string(pinPref),
                 kItemPin, 3, true);
    // Lies over the PIN field; one of the two is hidden at any time, according to the role.
    AddLabel(d, Rect(150, y, 280, y + 16), ObserverInBrackets(), kItemObserverLabel);
    y += 22;
    AddLabel(d, Rect(10, y, 150, y + 16), LoadTextString(5548));
    y += 18;
    // A request without a valid force starts as an observer, whatever its PIN says.
    const bool observer = pinPref == 201 || other.force < 1 || other.force > 8;
    for (int f = 1; f <= 8; ++f) {
      // Four buttons to a row: force 6 gets column 1 and row 1, so it stands at 110, y + 18, and
      // the observer button goes below both rows.
      const int col = (f - 1) % 4;
      const int row = (f - 1) / 4;
      AddRadio(d, Rect(10 + col * 100, y + row * 18, 28 + col * 100, y + row * 18 + 14),
               ColourName(f), kItemForce + f - 1, !observer && other.force == f);
    }
    AddRadio(d, Rect(10, y + 36, 28, y + 50), LoadTextString(19156), kItemObserver, observer);
    y += 56;
    if (observer) {
      HideDialogItem(d, kItemPin, 0);
    } else {
      HideDialogItem(d, kItemObserverLabel, 0);
    }
  }
  DialogItem* box = AddCheckBox(d, Rect(10, y, 28, y + 14), LoadTextString(16024),
                                kItemSendUpdate, true);
  if (box != nullptr) box->textPos = PackedPoint{std::int16_t(y + 11), 33};
  // Hidden it cannot be clicked, so the value read at the end is the one it was created with.
  if (!teams) HideDialogItem(d, kItemSendUpdate, 0);
  y += 22;
  if (mask != 0) {
    AddLabel(d, Rect(10, y, 420, y + 14), LoadTextString(5549));
    y += 15;
    // Each line moves y on, so the reasons present close up without gaps.
    auto line = [&](const std::string& text) {
      AddLabel(d, Rect(20, y, 420, y + 14), text);
      y += 14;
    };
    if (mask & MISMATCH_BOTH_BLUE) line(LoadTextString(17026));
    if (mask & MISMATCH_BOTH_RED) line(LoadTextString(17027));
    if (mask & MISMATCH_TURN) {
      line(LoadTextString(17039));
      line(std::string(own.callSign) + ": " + std::to_string(own.turn));
      line(std::string(other.callSign) + ": " + std::to_string(other.turn));
    }
    if (mask & MISMATCH_CLOCK) {
      line(LoadTextString(17042));
      line(std::string(own.callSign) + ": " + ClockText(own));
      line(std::string(other.callSign) + ": " + ClockText(other));
    }
  }
  if (teams && pinPref != 201) FocusDialogItem(d, kItemPin, 0);
  ShowDialog(d);
  PlaySoundAsync(kSoundAsk);

  // A joined player's message that waits for the orders loop stays stored, unread, until the
  // handshake has ended: answering No for it would refuse the newcomer because someone else
  // spoke, and serving it here would run another player's work inside the handshake. The dialog
  // rests meanwhile and takes the umpire's answer as ever.
  RestWhileMessageWaits(d);
  int result = 0;
  for (;;) {
    // Connections that arrive meanwhile are asked who they are and wait their turn.
    ServePendingConnections();
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 1);
    if (id == kItemNo) break;
    if (index == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      PackedPoint topLeft;
      GetWindowTopLeft(d, &topLeft);
      // Kept after each drag; the next request opens its dialog at this place.
      g_prefs.adminWindowPos = topLeft;
      continue;
    }
    if (teams && ((id >= kItemForce && id < kItemForce + 8) || id == kItemObserver)) {
      SelectRole(d, id);
      continue;
    }
    if (teams && id == kItemPin) {
      const long pin = GetItemNumber(d, kItemPin, 0);
      char text[256] = {};
      GetItemText(d, kItemPin, 0, text);
      // An empty field is let through here, since the umpire may still be typing; OK refuses it
      // later. The limit of 200 keeps 201 for observers.
      if (text[0] != 0 && (pin == 0 || pin > 200)) {
        ShowNumberRangeError(1, 200);
        ReturnToField(d, kItemPin, "");
      }
      continue;
    }
    if (id == kItemSendUpdate) {
      ToggleDialogItem(d, kItemSendUpdate);
      continue;
    }
    if (id != 1) continue;
    pf::StopSound();
    // Without teams there is no PIN or role to check, so OK is enough.
    if (!teams) {
      result = 1;
      break;
    }
    const bool observer = GetItemValue(d, kItemObserver, 0) != 0;
    const int pin = observer ? 201 : int(GetItemNumber(d, kItemPin, 0));
    // An empty field reads as 0, and so does a typed 0; both keep the dialog open.
    if (pin == 0) {
      ShowAlertWithTimeout(1, 0, 0, 0, kSoundRefusal, 0, 5576, nullptr, 3);
      ReturnToField(d, kItemPin, nullptr);
      continue;
    }
    // Observers all share 201, so that number is exempt from the test for duplicates.
    if (pin != 201 && PinTakenByOther(pin)) {
      ShowAlertWithTimeout(1, 0, 0, 0, kSoundRefusal, 0, 5577, nullptr, 3);
      ReturnToField(d, kItemPin, "");
      continue;
    }
    result = 1;
    break;
  }
  // The items go with the window, so the answers are taken before it is disposed of.
  if (result == 1) {
    *sendUpdate = GetItemValue(d, kItemSendUpdate, 0);
    if (teams) {
      char text[256] = {};
      GetItemText(d, kItemCallSign, 0, text);
      std::strncpy(player->callSign, text, 15);
      // strncpy adds no terminator when the text fills all 15 characters.
      player->callSign[15] = 0;
      if (GetItemValue(d, kItemObserver, 0)) {
        player->pin = 201;
        // An observer is recorded with force 0, matching the 201 in its PIN.
        player->force = 0;
      } else {
        player->pin = std::uint8_t(GetItemNumber(d, kItemPin, 0));
        player->force = std::uint8_t(ChosenForce(d));
      }
    }
  }
  SetCurrentPort(saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
  return result;
}
