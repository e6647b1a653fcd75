/*
 * Asks for the address, port, call sign and role, then opens the network endpoint as host or as
 * joining player. The local addresses are collected first, and without one there is no dialog.
 * Until OK is accepted nothing is changed; then the old connections are closed, the entries go
 * into g_prefs and onto disk, and the endpoint is opened with the callbacks for messages and lost
 * connections. The outcome number decides, once the window is gone, whether the message lines
 * report success or an alert reports failure.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "network/deferred_messages.h"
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
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kMaxAddresses = 20;
constexpr int kItemAddress = 232;
constexpr int kItemNextAddress = 240;
constexpr int kItemOctet = 234;  // 234..237
constexpr int kItemCallSign = 238;
constexpr int kItemPort = 239;
constexpr int kItemPin = 211;
constexpr int kItemPinLabel = 212;
constexpr int kItemPinHint = 213;
constexpr int kItemForce = 201;  // 201..208
constexpr int kItemObserver = 233;
constexpr int kSoundLogOn = 19015;

// The four parts run from a to d in the order the host's netAddress and the octet fields use, so
// 192, 168, 1, 5 becomes 192.168.1.5.
std::string DottedText(std::uint32_t address) {
  std::uint8_t a, b, c, d;
  UnpackIPv4(address, &a, &b, &c, &d);
  return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." +
         std::to_string(d);
}

// Up to 20 of this computer's addresses, from the first (a second pass starts at the first).
std::vector<std::uint32_t> CollectAddresses() {
  std::vector<std::uint32_t> addresses;
  // Start from the first address whatever an earlier walk left behind.
  while (GetNextLocalIPv4() != 0) {
  }
  // An address of 0 ends the walk, and the next call then begins again at the first.
  for (int i = 0; i < kMaxAddresses; ++i) {
    const std::uint32_t address = GetNextLocalIPv4();
    if (address == 0) break;
    addresses.push_back(address);
  }
  // Needed only when the limit of 20 stopped the loop: the walk has not reached its end, so it is
  // run out here and the next one starts at the first address.
  while (!addresses.empty() && addresses.size() == kMaxAddresses && GetNextLocalIPv4() != 0) {
  }
  return addresses;
}

// The field, its label and its hint belong together; an observer needs none of them.
void ShowPinItems(PortRecord* d, bool shown) {
  for (int id : {kItemPin, kItemPinLabel, kItemPinHint}) {
    if (shown) {
      ShowDialogItem(d, id, 0);
    } else {
      HideDialogItem(d, id, 0);
    }
  }
}

void SelectRadio(PortRecord* d, int chosen) {
  for (int id = kItemForce; id < kItemForce + 8; ++id) SetItemValue(d, id, 0, id == chosen);
  SetItemValue(d, kItemObserver, 0, chosen == kItemObserver);
  // The PIN items are only hidden for an observer: a typed PIN is still there when a force is
  // chosen again.
  ShowPinItems(d, chosen != kItemObserver);
  DrawMockDialog(d, 0);
}

// Button 201 is force 1 and 208 is force 8; 0 means that none of them is set.
int SelectedForce(PortRecord* d) {
  for (int id = kItemForce; id < kItemForce + 8; ++id)
    if (GetItemValue(d, id, 0)) return id - kItemForce + 1;
  return 0;
}

// A number field outside its range empties with the range message; octets 0..255, ports
// 1..65535, the PIN 0..200.
bool CheckField(PortRecord* d, int id, int low, int high, int shownLow) {
  char text[256] = {};
  GetItemText(d, id, 0, text);
  // An empty field passes, so a player can clear it and type anew.
  if (text[0] == 0) return true;
  const long value = std::strtol(text, nullptr, 10);
  if (value >= low && value <= high) return true;
  // The message may name another lower limit than the test uses: a PIN of 0 is accepted, yet the
  // message gives 1 to 200. An octet of 256 brings the message for 0 to 255 and empties the field.
  ShowNumberRangeError(shownLow, high);
  ReturnToField(d, id, "");
  return false;
}

bool FieldsInRange(PortRecord* d, bool joining, bool teams) {
  // The checks stop at the first field out of range, so one OK brings one message at most. Octets
  // and the PIN are checked only where the dialog has those fields.
  if (joining)
    for (int i = 0; i < 4; ++i)
      if (!CheckField(d, kItemOctet + i, 0, 255, 0)) return false;
  if (!CheckField(d, kItemPort, 1, 65535, 1)) return false;
  if (joining && teams && !CheckField(d, kItemPin, 0, 200, 1)) return false;
  return true;
}

}  // namespace

// Returns 0 when the endpoint is open, 1 without a local address, 2 when the dialog cannot be
// created, 4 when the player leaves it, 5 when opening fails as host and 6 when it fails as
// joining player.
int LogOntoNetworkDialog() {
  std::vector<std::uint32_t> addresses = CollectAddresses();
  if (addresses.empty()) {
    ShowAlert(1, 1, 0, 0, 0, 0, 17016, nullptr);
    return 1;
  }
  const bool host = g_isHost != 0;
  const bool joining = !host;
  const bool teams = (g_gameMode & MODE_TEAMS_NETWORK) != 0;
  const int width = g_language == 2 ? 365 : 360;
  // A joining team player needs the most room, for the PIN row and the role buttons.
  const int height = host ? 130 : (teams ? 210 : 190);
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (d == nullptr) return 2;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  std::size_t shownAddress = 0;
  int y = 10;
  if (host) {
    AddLabel(d, Rect(10, y, 200, y + 16), LoadTextString(15150));
    AddLabel(d, Rect(200, y, 350, y + 16), DottedText(addresses[0]), kItemAddress);
    // A label takes no clicks: the area over it does, and shows the next address.
    ShortRect next = Rect(200, y, 350, y + 16);
    // Covers the same rectangle as the address label, under an id of its own.
    AddDialogItem(d, 1, &next, "", 0, 0, 1, 0, ITEM_HOT_AREA, kItemNextAddress, 0, 10);
  } else {
    AddLabel(d, Rect(10, y, 180, y + 16), LoadTextString(15151));
    for (int i = 0; i < 4; ++i)
      AddEditField(d, Rect(180 + i * 42, y, 216 + i * 42, y + 16),
                   std::to_string(g_prefs.netAddress[i]), kItemOctet + i, 3, true);
  }
  y += 24;
  AddLabel(d, Rect(10, y, 60, y + 16), LoadTextString(6592));
  AddEditField(d, Rect(60, y, 120, y + 16), std::to_string(g_netPort), kItemPort, 5, true);
  y += 24;
  AddLabel(d, Rect(10, y, 90, y + 16), LoadTextString(15193));
  AddEditField(d, Rect(90, y, 220, y + 16), g_prefs.callSign, kItemCallSign, 15, false);
  AddLabel(d, Rect(225, y, 350, y + 16), LoadTextString(15194));
  y += 24;
  if (joining && teams) {
    const int pinPref = g_prefs.pinPreference;
    AddLabel(d, Rect(10, y, 50, y + 16), LoadTextString(15153), kItemPinLabel);
    AddEditField(d, Rect(50, y, 90, y + 16), pinPref == 0 ? "" : std::to_string(pinPref),
                 kItemPin, 3, true);
    AddLabel(d, Rect(95, y, 350, y + 16), LoadTextString(16029), kItemPinHint);
    y += 20;
    AddLabel(d, Rect(10, y, 350, y + 16), LoadTextString(5562));
    y += 18;
    const int force = g_prefs.forcePreference;
    // A stored PIN of 0 or 201, or a force outside 1..8, starts the dialog as observer. PIN 12
    // with force 3 sets button 203 instead.
    const bool forceChosen = pinPref != 0 && pinPref != 201 && force >= 1 && force <= 8;
    for (int f = 1; f <= 8; ++f) {
      char colour[64] = {};
      ForceColourName(colour, f);
      const int col = (f - 1) % 4;
      const int row = (f - 1) / 4;
      // Four buttons to a row: force 7 has column 2 and row 1, so it stands at 180, y + 18.
      AddRadio(d, Rect(10 + col * 85, y + row * 18, 28 + col * 85, y + row * 18 + 14), colour,
               kItemForce + f - 1, forceChosen && force == f);
    }
    AddRadio(d, Rect(10, y + 36, 28, y + 50), LoadTextString(19156), kItemObserver,
             !forceChosen);
    if (!forceChosen) ShowPinItems(d, false);
  } else if (!joining || !teams) {
    AddLabel(d, Rect(10, y, 200, y + 16),
             LoadTextString(15152) + " " + std::to_string(g_ownPin));
  }
  d->defaultItem = AddOkButton(d, width - 70, height - 28, width - 10, height - 8);
  AddCancelButton(d, width - 140, height - 28, width - 80, height - 8);
  // The host has no address to type, so its first field is the port; a joining player starts in
  // the first octet.
  FocusDialogItem(d, host ? kItemPort : kItemOctet, 0);
  ShowDialog(d);

  bool ok = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // All three ways out leave ok false, so the outcome stays 4 and existing connections are kept.
    if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE || id == 2) break;
    if (index == HIT_TAB_IN_EDIT) {
      CycleEditFocus(d);
      continue;
    }
    if (id == 1) {
      // The octets and the port are checked only here, not while they are typed, so OK has to test
      // them before anything is stored.
      if (!FieldsInRange(d, joining, teams)) continue;
      ok = true;
      break;
    }
    if (id == kItemNextAddress && host) {
      // Wraps at the end: with three addresses the clicks show 1, 2, 0, counted from 0. The index
      // also decides which address is opened.
      shownAddress = (shownAddress + 1) % addresses.size();
      SetItemText(d, kItemAddress, 0, DottedText(addresses[shownAddress]).c_str());
      DrawMockDialog(d, 0);
    } else if (joining && teams && ((id >= kItemForce && id < kItemForce + 8) || id == kItemObserver)) {
      SelectRadio(d, id);
    } else if (id == kItemPin) {
      CheckField(d, kItemPin, 0, 200, 1);
    }
  }
  int outcome = 4;
  if (ok) {
    // Done after OK and before the new endpoint is opened, so a cancelled dialog cuts nobody off.
    CloseAllConnections();
    char text[256] = {};
    GetItemText(d, kItemCallSign, 0, text);
    std::strncpy(g_prefs.callSign, text, 15);
    // strncpy leaves a full 15 characters unterminated; this adds the end.
    g_prefs.callSign[15] = 0;
    std::uint32_t address = 0;
    if (host) {
      address = addresses[shownAddress];
      UnpackIPv4(address, &g_prefs.netAddress[0], &g_prefs.netAddress[1], &g_prefs.netAddress[2],
                 &g_prefs.netAddress[3]);
      // The host takes no role through this dialog, so an earlier choice made as a joining player
      // is cleared.
      g_prefs.pinPreference = 0;
      g_prefs.forcePreference = 0;
    } else {
      // Stays up while the endpoint is being opened and is cleared after the attempt.
      SetMessageLines(1, 17006, 0, 0, 0, nullptr, nullptr);
      int octets[4];
      for (int i = 0; i < 4; ++i) {
        octets[i] = int(GetItemNumber(d, kItemOctet + i, 0));
        g_prefs.netAddress[i] = std::uint8_t(octets[i]);
      }
      address = PackIPv4(octets[0], octets[1], octets[2], octets[3]);
      if (!teams) {
        g_prefs.pinPreference = g_ownPin;
        // Without teams the PIN itself names the side: 1 and 2 are taken over as the force, any
        // other PIN gives 0.
        g_prefs.forcePreference = (g_ownPin == 1 || g_ownPin == 2) ? g_ownPin : 0;
      } else if (GetItemValue(d, kItemObserver, 0)) {
        g_prefs.forcePreference = 0;
        // The same pair of 0 and 201 that makes the next log-on start as observer.
        g_prefs.pinPreference = 201;
      } else {
        g_prefs.forcePreference = std::uint8_t(SelectedForce(d));
        g_prefs.pinPreference = std::uint8_t(GetItemNumber(d, kItemPin, 0));
      }
    }
    // Read while the window still exists, and before the endpoint is opened with it.
    g_netPort = int(GetItemNumber(d, kItemPort, 0));
    // The address, call sign and preferences are kept on disk at once, so that a player whose
    // program ends without its shutdown finds them again at the next log-on.
    WritePreferences();
    PlaySoundAsync(kSoundLogOn);
    outcome = OpenNetworkEndpoint(host, address, g_netPort, NetReceiveMessage, NetConnectionLost)
                  ? 0
                  : (host ? 5 : 6);
  }
  ClearMessageLines();
  SetCurrentPort(saved);
  // The window goes before any alert or new message line, so the map is redrawn without it first.
  DisposeProgramWindow(d);
  RedrawMapWindow();
  if (outcome == 0) {
    if (host) {
      g_settingsSerial = 1;
      g_netIconKind = 1;
      SetMessageLines(1, 17020, 0, 0, 0, nullptr, nullptr);
      // The list's first record is the host's own; it takes the call sign just stored.
      std::strncpy(g_netPlayers->callSign, g_prefs.callSign, 15);
      // In a two-player game the host's PIN and force are already known and go into its record
      // here; in other modes the record keeps what it has.
      if (g_gameMode & MODE_TWO_PLAYER_NETWORK) {
        g_netPlayers->pin = g_ownPin;
        g_netPlayers->force = std::uint8_t(g_ownForce);
      }
    } else {
      DelaySeconds(1);
      g_netIconKind = 1;
      SetMessageLines(1, 17017, 0, 0, 0, nullptr, nullptr);
      PlayResourceSound(kSoundNews);
    }
  } else if (outcome == 5 || outcome == 6) {
    // Kind 2 marks a failed log-on, where both successful paths set 1.
    g_netIconKind = 2;
    ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, host ? 17021 : 17022, nullptr);
    ClearMessageLines();
  }
  // Runs for success, failure and cancel alike, since the menus depend on the network state.
  UpdateMenusForState();
  return outcome;
}
