/*
 * Asks the player to click the map point where a task group is to enter, and stores the point once
 * it passes the refusal test. FollowOnEntryDialog packs the question into a FollowOnEntryPutOff
 * record and RunEntryWindow runs the window from it. When a network message interrupts, the record
 * is put off with the PIN text typed so far, and AskPutOffFollowOnEntries later opens the window
 * again from it. The optional callback travels in the same record, so it still runs after a
 * postponed choice. The group's units are drawn into the window with their own records, which are
 * restored afterwards.
 */
#include "setup/ui/follow_on_dialog.h"
#include "toolbox/ui/events.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/net_message_types.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "network/ui/number_range_error.h"
#include "setup/follow_on.h"
#include "shell/cursors.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_window.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/window_drags.h"

namespace {

// The PIN field's item id and the highest PIN are both 200 but have nothing to do with each other;
// one can change without the other.
constexpr int kPinField = 200;
constexpr int kMaxPin = 200;
constexpr int kPerRow = 12;
constexpr int kWidth = 440;

int GroupUnitCount(int force, const TaskGroup* group) {
  int n = 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) n += u->group == group;
  return n;
}

bool TeamsHost() {
  return (g_gameMode & MODE_TEAMS_NETWORK) != 0 && g_isHost != 0;
}

std::string Instruction(int edge) {
  // EdgeWord gives an empty string for a value that is none of the four edges, and that is what
  // selects the general instruction.
  const std::string word = EdgeWord(edge);
  // A group without a named edge may enter anywhere on the map.
  if (word.empty()) return "Select an entry point for this unit on the map.";
  return LoadTextString(7519) + word + LoadTextString(7521);
}

void Label(PortRecord* d, int left, int baseline, const std::string& text) {
  AddDialogItem(d, 0, nullptr, text.c_str(), left, baseline, 1, g_lightYellow, ITEM_LABEL, 0, 0,
                10);
}

// Tells why the point was refused.
void Refuse(int refusal, int edge) {
  std::string text = LoadTextString(refusal);
  // Only the too-far refusal names the edge; the other refusal texts stand alone.
  if (refusal == kEntryTooFarFromEdge) text += EdgeWord(edge) + LoadTextString(11012);
  ShowMessageWindow(1, 0, 0, 0, text.c_str(), "", "");
  // The pick goes on after a refusal, so the map is redrawn and the picking cursor set again.
  RedrawMapWindow();
  SetCursorShape(CURSOR_LOS_CLEAR);
}

// A number outside 0 to 200 is read as 0, and for 0 the caller does not advance the settings
// serial.
int ReadPin(PortRecord* d) {
  const int pin = GetItemNumber(d, kPinField, 0);
  return pin < 0 || pin > kMaxPin ? 0 : pin;
}

}  // namespace

std::string EdgeWord(int edge) {
  switch (edge) {
    case EDGE_NORTH: return LoadTextString(6010);
    case EDGE_EAST: return LoadTextString(6034);
    case EDGE_SOUTH: return LoadTextString(6011);
    case EDGE_WEST: return LoadTextString(6032);
    default: return {};
  }
}

void DrawFollowOnGroupUnits(PortRecord* window, int force, const TaskGroup* group) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  DrawEntryUnits(window, GroupUnits(force, group));
}

void DrawEntryUnits(PortRecord* window, const std::vector<UnitRecord*>& units) {
  if (window == nullptr || window->dc == nullptr) return;
  PortRecord* saved = SetCurrentPort(window);
  SetPortFont(3, 9, 0);
  // Each unit gets the symbol width plus 2 pixels, but at least 29: a width of 24 gives 29, a
  // width of 40 gives 42.
  const int slot = std::max(g_symbolWidth + 2, 29);
  int index = 0;
  for (UnitRecord* u : units) {
    // The units are drawn at their slots and then put back where they stand.
    const PackedPoint position = u->position;
    const ShortRect symbol = u->symbolRect, frame = u->frameRect;
    const ShortRect sizeMark = u->sizeMarkRect;
    // Twelve units go to a row: the fourteenth (index 13) gets column 1 of row 1, both counted
    // from 0.
    const int column = index % kPerRow, row = index / kPerRow;
    ++index;
    const PackedPoint at{std::int16_t(85 + row * (g_symbolWidth + 12)),
                         std::int16_t(slot / 2 + 8 + column * slot)};
    ComputeUnitSymbolRect(u, at);
    DrawUnitSymbol(window->dc, u, u->symbolSourceCell, u->symbolRect);
    // The entry time is written under the symbol only for units still awaiting entry; it uses
    // symbolRect as just computed for this window, so it must come before the rectangles are put
    // back.
    if (AwaitsEntry(u)) {
      char time[8] = {};
      FormatEntryTime(u->nextActionTime, time);
      SetTextForeColor(g_lightYellow);
      MovePenTo(u->symbolRect.left, u->symbolRect.bottom + 9);
      DrawCString(time);
    }
    // Computing the symbol at its window slot changes the live record; without these four restores
    // the map would take the unit to stand at a place in this dialog.
    u->position = position;
    u->symbolRect = symbol;
    u->frameRect = frame;
    u->sizeMarkRect = sizeMark;
  }
  ValidatePortRect(window, nullptr);
  SetCurrentPort(saved);
}

namespace {

// A network message other than a chat waits for the orders loop.
bool MessageWaits() {
  return g_pendingMessageType != 0 && g_pendingMessageType != NET_MSG_CHAT;
}

// The window for the group as asked: its name, the PIN field's text and what follows the choice.
void RunEntryWindow(const FollowOnEntryPutOff& asked, TaskGroup* group) {
  const int force = asked.force;
  const char* name = asked.name.empty() ? nullptr : asked.name.c_str();
  // 1.
  int pin = FollowOnPinPreset(force);
  // 2, 3.
  const int rows = (GroupUnitCount(force, group) + kPerRow - 1) / kPerRow;
  const int height = std::max(rows * (g_symbolHeight + 10) + 75, 110) + 20;
  PortRecord* saved = g_currentPort;
  PackedPoint at = g_prefs.supportWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, kWidth, height, LoadTextString(15025).c_str(), &at);
  MarkOrderWindow(d);
  if (d == nullptr) return;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  char earliest[8] = {};
  EarliestGroupEntryTime(force, group, nullptr, nullptr, earliest);
  Label(d, 10, 32, name != nullptr ? name : group->name);
  Label(d, 10, 50, Instruction(group->taskValue4));
  Label(d, 10, 68, LoadTextString(15023) + " " + earliest);
  // Only the host of a teams game gets the PIN field; elsewhere the preset read above goes
  // unchanged to SetFollowOnEntryPoint.
  if (TeamsHost()) {
    Label(d, 340, 34, LoadTextString(15156));
    ShortRect r;
    MakeRect(&r, 390, 22, 430, 39);
    if (DialogItem* field = AddDialogItem(d, 1, &r, asked.pinText.c_str(), 0, 0, 1, g_black,
                                          ITEM_EDIT_TEXT, kPinField, 0, 10)) {
      field->numericOnly = 1;
      // Three digits still allow up to 999, so the upper limit is checked in the event loop.
      field->maxLength = 3;
    }
  }
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  // 4.
  DrawFollowOnGroupUnits(d, force, group);
  SetCursorShape(CURSOR_LOS_CLEAR);
  // 5.
  PackedPoint point;
  bool chosen = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Quitting leaves with nothing chosen: no entry point is set, the callback is not run and
    // nothing is put off, but the window is still closed below.
    if (g_quitRequested != 0) break;
    if (index == HIT_NETWORK_MESSAGE) {
      // The orders loop serves the message; the group keeps its pending entry, and the window
      // is asked again for it afterwards as it was left.
      FollowOnEntryPutOff later = asked;
      // The field is kept as text, so a half-typed or empty PIN comes back just as it was. Without
      // the field, the copy keeps the text it was asked with.
      if (TeamsHost()) {
        char text[256] = {};
        GetItemText(d, kPinField, 0, text);
        later.pinText = text;
      }
      PutOffFollowOnEntry(later);
      break;
    }
    if (index == HIT_UPDATE_DIALOG || index == HIT_TITLE_DRAG) {
      if (index == HIT_TITLE_DRAG) DragMoveWindow(d, g_event.where, 0);
      SetCurrentPort(d);
      DrawMockDialog(d, 0);
      // The units are not dialog items, so each DrawMockDialog in this loop is followed by drawing
      // them again.
      DrawFollowOnGroupUnits(d, force, group);
    } else if (index == HIT_UNHANDLED_KEY || index == HIT_UP_ARROW || index == HIT_DOWN_ARROW) {
      HandlePlainKey(int(g_event.message));
    } else if (id == kPinField && GetItemNumber(d, kPinField, 0) > kMaxPin) {
      ShowNumberRangeError(0, kMaxPin);
      SetItemText(d, kPinField, 0, "");
      EndEditFocus(d);
      DrawMockDialog(d, 0);
      DrawFollowOnGroupUnits(d, force, group);
    } else if (index == HIT_CLICK_MAIN_WINDOW) {
      point = EventMapPoint();
      // A refused point leaves `chosen` false and the loop running, so the player can click again
      // until a point is accepted.
      const int refusal = FollowOnPointRefusal(group, point);
      if (refusal == 0) {
        chosen = true;
        break;
      }
      Refuse(refusal, group->taskValue4);
    }
  }
  // 6.
  if (chosen) {
    if (TeamsHost()) {
      // The PIN is read while the dialog still exists; it replaces the preset, even when the field
      // gives 0.
      pin = ReadPin(d);
      if (pin != 0) AdvanceSettingsSerial();
    }
    SetFollowOnEntryPoint(force, group, point, pin);
  }
  // 7.
  GetWindowTopLeft(d, &g_prefs.supportWindowPos);
  SetCursorShape(CURSOR_ARROW);
  // The port to go back to must not be the dialog itself, which is disposed of on the next line.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
  // The callback runs last, with the window gone and the entry point stored, though holdMenus is
  // still in scope. Its result is ignored.
  if (chosen && asked.then != nullptr) asked.then(force, group);
}

}  // namespace

void FollowOnEntryDialog(int force, TaskGroup* group, const char* name,
                         int (*then)(int force, const TaskGroup* group)) {
  if (group == nullptr || force < 1 || force >= FORCE_SLOTS) return;
  FollowOnEntryPutOff asked;
  asked.force = force;
  // The record carries the group's key, not its pointer; a put-off entry gets its group back from
  // TakeFollowOnEntryPutOff.
  asked.groupKey = group->groupKey;
  // A null name stays empty in the record, and the window then shows the group's own name.
  if (name != nullptr) asked.name = name;
  asked.pinText = std::to_string(FollowOnPinPreset(force));
  asked.then = then;
  RunEntryWindow(asked, group);
}

void AskPutOffFollowOnEntries() {
  FollowOnEntryPutOff asked;
  // A message still to serve would end the window again at once: it is asked after that one.
  while (!MessageWaits() && g_quitRequested == 0) {
    // Each pass takes one put-off entry and refills `asked`; a null group ends the asking.
    TaskGroup* group = TakeFollowOnEntryPutOff(&asked);
    if (group == nullptr) return;
    RunEntryWindow(asked, group);
  }
}
