/*
 * Builds the Communications window, keeps its recipient boxes consistent and turns its clicks into
 * actions. ShowCommsWindow creates the window once and sets the first recipients by role;
 * CommsWindowEvent then handles one event at a time, passing box clicks to ToggleRecipient and the
 * Transmit button to SendChatFromWindow, which asks CommsRecipientMask for the addressees. The
 * boxes themselves hold the choice, with no separate copy. g_commsWindow is the shared sign that
 * the window is open, and it can become null during a send, so it is tested again afterwards.
 */
#include "network/ui/comms_window.h"

#include <string>

#include "gamedata/window_positions.h"
#include "network/net_chat.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/ui/comms_window_actions.h"
#include "setup/seat.h"
#include "shell/dialog_routing.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"

PortRecord* g_commsWindow = nullptr;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 210;
constexpr int kList = 226;
constexpr int kHost = 220;
constexpr int kAll = 221;
constexpr int kTransmit = 225;
constexpr int kSoundComms = 18199;
constexpr pf::ColorRef kLightGreen = 0x0233ff99u;  // (153, 255, 51)
constexpr pf::ColorRef kBlack = 0x02000000u;
// Force boxes by force 1..8.
constexpr int kForceBox[9] = {0, 222, 223, 224, 227, 228, 229, 230, 231};
// The report window's check-box pictures: normal, pressed, ticked, ticked and pressed.
constexpr ShortRect kBoxCells[4] = {
    {225, 344, 239, 362}, {238, 325, 252, 343}, {225, 325, 239, 343}, {238, 344, 252, 362}};

// The arguments run left, top, right, bottom, while ShortRect stores top, left, bottom, right;
// going through here keeps the two orders from being mixed up.
ShortRect Rect(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

bool IsHost() {
  return g_isClient == 0;
}

void AddBox(PortRecord* d, int left, int top, const std::string& label, int id) {
  const ShortRect box = Rect(left, top, left + 18, top + 14);
  // The first rectangle is the box's place in the window, the other four its pictures. A box at
  // 80, 130 covers 18 by 14 and its label is placed at 103, 141.
  ShortRect rects[5] = {box, kBoxCells[0], kBoxCells[1], kBoxCells[2], kBoxCells[3]};
  DialogItem* item = AddDialogItem(d, 5, rects, label.c_str(), 0, 0, 1, 0,
                                   ITEM_PICTURE_TEXT_BUTTON, id, 0, 10);
  if (item != nullptr) item->textPos = {std::int16_t(box.bottom - 3), std::int16_t(box.right + 5)};
}

// The box ids are not consecutive, as 225 and 226 belong to the button and the list, so the force
// is looked up: 227 gives 4, and an id that is no force box gives 0.
int ForceOfBox(int id) {
  for (int f = 1; f <= 8; ++f)
    if (kForceBox[f] == id) return f;
  return 0;
}

void Build(PortRecord* d) {
  const std::string title = LoadTextString(15195);
  ShortRect left = Rect(1, 1, 16, 16);
  d->defaultItem = AddDialogItem(d, 1, &left, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = Rect(kWidth - 16, 1, kWidth - 1, 16);
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = Rect(0, 0, kWidth, kDialogTitleBand);
  AddDialogItem(d, 1, &band, title.c_str(), 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  ShortRect listRect = Rect(10, 25, 590, 125);
  g_commsListItem = AddDialogItem(d, 1, &listRect, "", 0, 0, 1, 0, ITEM_LIST, kList, 0, 9);
  if (g_commsListItem != nullptr && g_commsListItem->list != nullptr) {
    g_commsListItem->list->fontSize = 9;
    g_commsListItem->list->clickEnabled = 0;
  }
  ShortRect label = Rect(10, 130, 80, 144);
  AddDialogItem(d, 1, &label, LoadTextString(15196).c_str(), 0, 0, 1, kLightGreen,
                ITEM_STATIC_TEXT, 0, 0, 12);
  // On the host, All takes the first place in the row and the Host box goes out to 400, where
  // ShowCommsWindow hides it; a client has Host first and All second.
  const bool host = IsHost();
  AddBox(d, host ? 400 : 80, 130, LoadTextString(7584), kHost);
  AddBox(d, host ? 80 : 140, 130, LoadTextString(7585), kAll);
  constexpr int kLefts[4] = {80, 140, 202, 262};
  // Two rows of four: force 6 falls in column 1 of the second row, at 140, 162.
  for (int f = 1; f <= 8; ++f) {
    char colour[64] = {};
    ForceColourName(colour, f);
    AddBox(d, kLefts[(f - 1) % 4], f <= 4 ? 146 : 162, colour, kForceBox[f]);
  }
  ShortRect transmit = Rect(500, 154, 576, 174);
  DialogItem* send = AddDialogItem(d, 1, &transmit, LoadTextString(19095).c_str(), 0, 0, 1, 0,
                                   ITEM_PUSH_BUTTON, kTransmit, 0, 10);
  ShortRect field = Rect(10, 184, 590, 200);
  g_commsTextItem =
      AddDialogItem(d, 1, &field, "", 0, 0, 1, kBlack, ITEM_SUNKEN_FIELD, 0, 0, 10);
  // The same 80 characters that SendChatFromWindow takes from the field.
  if (g_commsTextItem != nullptr) g_commsTextItem->maxLength = 80;
  d->editPosition = 0;
  // Transmit replaces the close box as the default item, provided it could be created.
  if (send != nullptr) d->defaultItem = send;
}

void DrawItemById(int id) {
  if (DialogItem* item = FindDialogItem(g_commsWindow, id)) DrawDialogItem(g_commsWindow, item);
}

// A click on a recipient box: All clears every other box, a force box clears All, Host clears
// All.
void ToggleRecipient(int id) {
  PortRecord* d = g_commsWindow;
  ToggleDialogItem(d, id);
  // Read after the toggle, so this is the new state. Unticking a box ticks no other in its place,
  // so the window can end up with no recipient and a mask of 0.
  const bool on = GetItemValue(d, id, 0) != 0;
  if (id == kAll) {
    SetItemValue(d, kHost, 0, 0);
    if (on)
      for (int f = 1; f <= 8; ++f) SetItemValue(d, kForceBox[f], 0, 0);
  } else if (id == kHost) {
    SetItemValue(d, kAll, 0, 0);
  } else if (on) {
    SetItemValue(d, kAll, 0, 0);
  }
  // One click can change several boxes, so all ten are drawn again.
  DrawItemById(kHost);
  DrawItemById(kAll);
  for (int f = 1; f <= 8; ++f) DrawItemById(kForceBox[f]);
}

bool InFront() {
  return g_commsWindow != nullptr && g_commsWindow->window != nullptr &&
         pf::GetForegroundWindow() == g_commsWindow->window;
}

}  // namespace

unsigned CommsRecipientMask() {
  if (g_commsWindow == nullptr) return 0;
  // All wins outright; the other boxes are then not looked at. Otherwise Host and forces add up:
  // Host with forces 2 and 5 gives three parts joined in one mask.
  if (GetItemValue(g_commsWindow, kAll, 0) != 0) return CHAT_TO_ALL;
  unsigned mask = GetItemValue(g_commsWindow, kHost, 0) != 0 ? CHAT_TO_HOST : 0;
  for (int f = 1; f <= 8; ++f)
    if (GetItemValue(g_commsWindow, kForceBox[f], 0) != 0) mask |= ChatForceBit(f);
  return mask;
}

void ShowCommsWindow(const char* received) {
  if (g_commsWindow != nullptr) {
    if (!InFront()) pf::SetActiveWindow(g_commsWindow->window);
    return;
  }
  // The host's list begins with its own record, so the host needs two records before there is
  // anyone to send to, a client only one; below that Transmit is hidden.
  int records = 0;
  for (const NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) ++records;
  PlayResourceSound(kSoundComms);
  const PackedPoint at = FloatingWindowPos();
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED_ALT, kWidth, kHeight, "", &at);
  if (d == nullptr) return;
  SetWindowKind(d, WINDOW_KIND_COMMS);
  // Has to be set before the received text is added, because AppendCommsRow finds the list through
  // g_commsWindow.
  g_commsWindow = d;
  SetCurrentPort(d);
  Build(d);
  if (IsHost()) {
    // The host cannot address itself: its Host box is hidden and All starts ticked, while a client
    // starts with Host.
    HideDialogItem(d, kHost, 0);
    SetItemValue(d, kAll, 0, 1);
    if (records < 2) HideDialogItem(d, kTransmit, 0);
  } else {
    SetItemValue(d, kHost, 0, 1);
    if (records < 1) HideDialogItem(d, kTransmit, 0);
  }
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  if (received != nullptr) AppendCommsRow(received);
  // A floating window: the map keeps the drawing port when nothing else had it.
  SetCurrentPort(saved == nullptr ? g_mainWindow : saved);
}

void CommsWindowEvent() {
  if (g_commsWindow == nullptr) return;
  if (!InFront()) pf::SetActiveWindow(g_commsWindow->window);
  PortRecord* saved = SetCurrentPort(g_commsWindow);
  int index = 0;
  std::int32_t id = 0;
  DialogEventStep(0, g_commsWindow, &index, &id, nullptr, 0);
  if (id == kHost || id == kAll || ForceOfBox(id) != 0) {
    ToggleRecipient(id);
  } else if (id == kTransmit) {
    // Kept for the comparison after the send, when g_commsWindow may already be null; the pointer
    // is only compared, not followed.
    PortRecord* window = g_commsWindow;
    SendChatFromWindow();
    // A send that lost the connection has closed the window: the port goes back to the map.
    if (g_commsWindow == nullptr) {
      SetCurrentPort(saved == window ? g_mainWindow : saved);
      return;
    }
  } else if (id == 1) {
    // The port is moved off the window before the window is disposed of, so that no later drawing
    // goes to a port that is gone.
    SetCurrentPort(saved == g_commsWindow ? nullptr : saved);
    CloseCommsWindow();
    return;
  }
  SetCurrentPort(saved);
}
