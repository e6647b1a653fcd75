// The Target Priorities window: three sections (priority unit, DF TRP, target type), each with
// None / Low / High. Clicks on the map pick the unit or place the TRP while the window is open.
#include "orders/ui/target_priorities_window.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "combat/fire_helpers.h"
#include "combat/fire_resolution.h"
#include "gamedata/map_scale.h"
#include "gamedata/preferences.h"
#include "gamedata/units.h"
#include "orders/target_priorities.h"
#include "orders/ui/highlight_rect.h"
#include "orders/ui/order_path_drawing.h"
#include "orders/ui/orders_window_commands.h"
#include "platform/ui/input.h"
#include "platform/ui/keys.h"
#include "shell/cursors.h"
#include "shell/dialog_utilities.h"
#include "shell/map_interaction.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/sprite_sheet.h"

namespace {

// The window is 13 pixels higher than its sections were first laid out for: the type section's
// three check boxes get the same 15-pixel rows as the other sections, clear of one another and of
// the window's frame.
constexpr int kWidth = 235, kWidthFrench = 245, kHeight = 280;
// Rows start at 226, 241 and 256, and a box is 14 high, so the last one ends at 270, inside the
// section's bottom at 276.
constexpr int kTypeChoicesTop = 226, kTypeSectionBottom = kHeight - 4;
constexpr int kRadiusBox = 112, kSlider = 115, kTypeBox = 119;
// Indexed by section number like kChoiceIds and kSectionTexts, so the three tables must keep the
// same order.
constexpr int kSectionArea[3] = {116, 117, 118};
// The None / Low / High boxes of the sections: unit, type, DF TRP.
constexpr int kChoiceIds[3][3] = {{3, 104, 105}, {106, 107, 108}, {109, 110, 111}};
constexpr ShortRect kSliderCell = {366, 45, 387, 155};
constexpr ShortRect kKnobCell = {330, 1, 337, 12};
constexpr ShortRect kCheckedBoxCell = {273, 76, 288, 91};
constexpr int kSliderTop = 152, kKnobTop = 166, kKnobBottom = 173;
constexpr int kPickCursor = 11776;
constexpr const char* kSectionTexts[3] = {
    " Click on enemy unit to become priority target.",
    " Click on text box to set priority target type.", " Click on map to set direct fire TRP."};

bool French() {
  return g_prefs.language == 2;
}

// Takes left, top, right, bottom, while ShortRect stores top, left, bottom, right. Values are
// narrowed to 16 bits without a range check.
ShortRect R(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

// The point (0, 0) stands for "no reference point", so PointSet must hold before a point is drawn
// or erased.
bool PointSet(PackedPoint p) {
  return p.h != 0 || p.v != 0;
}

// The state of one open window.
struct Window {
  PortRecord* d = nullptr;
  UnitRecord* unit = nullptr;
  // Working copy of the unit's settings. The handlers change this copy, and StoreTargetPriorities
  // writes it to the unit after the event loop ends.
  PriorityChoices c;
  // Frame rectangles in window coordinates, indexed by section number; they serve hit testing,
  // highlighting and the hot areas alike.
  ShortRect sections[3];
  // Region handed to DialogEventStep for mouse tracking. The window owns it: UpdatePickCursor
  // disposes of the old one before making the next, and TargetPrioritiesDialog disposes of the
  // last.
  Region* region = nullptr;
  int width = kWidth;
  bool overMap = false;
  char typeText[64] = {};

  std::int32_t SquaredRadius() const {
    return c.radiusM != 0 ? MetersToSquaredUnits(int(c.radiusM)) : 0;
  }
};

void AddCheckBox(PortRecord* d, int id, int left, int top, const char* label) {
  // The first rectangle is the place in the window; the others are sheet cells, with the checked
  // picture in the last slot and the third left empty.
  const ShortRect box[4] = {R(left, top, left + 18, top + 14), kCheckBoxCell, ShortRect{},
                            kCheckedBoxCell};
  AddDialogItem(d, 4, box, label, 0, 0, 1, kItemTextColor, ITEM_CHECK_BOX, id, 0, 10);
}

void AddLabel(PortRecord* d, const char* text, int h, int v) {
  ShortRect none = R(0, 0, 0, 0);
  AddDialogItem(d, 1, &none, text, h, v, 1, g_lightYellow, ITEM_LABEL, 0, 0, 10);
}

// Makes the three boxes in the column order of kChoiceIds. With top 45 and step 15 they start at
// 45, 60 and 75.
void AddChoices(PortRecord* d, int section, int top, int step) {
  static constexpr const char* kLabels[3] = {"None/Cancel", "Low Priority", "High Priority"};
  for (int i = 0; i < 3; ++i) AddCheckBox(d, kChoiceIds[section][i], 11, top + i * step, kLabels[i]);
}

// The level doubles as the column in kChoiceIds, so level 1 checks the second box and clears the
// other two.
void ShowPriorityRadios(PortRecord* d, int section, const int* choice) {
  for (int i = 0; i < 3; ++i)
    SetItemValue(d, kChoiceIds[section][i], 0, choice[section] == i ? 1 : 0);
}

// DrawKnob, SliderHit and the slider item all take their left edge from here. PlaceRadiusKnob has
// its own numbers, 3 pixels further left, which must move along with these.
int SliderLeft() {
  return French() ? 118 : 108;
}

void DrawKnob(Window& w) {
  PortRecord* saved = SetCurrentPort(w.d);
  ShortRect slider = R(SliderLeft(), kSliderTop, SliderLeft() + 110, kSliderTop + 21);
  // Drawing the whole track first wipes out the knob at its old place; without it each move would
  // leave a copy behind.
  BlitSheetCell(w.d, kSliderCell, slider);
  ShortRect knob;
  PlaceRadiusKnob(&knob, w.c.radiusM);
  BlitSheetCell(w.d, kKnobCell, knob);
  SetCurrentPort(saved);
}

void Frame(Window& w) {
  PortRecord* saved = SetCurrentPort(w.d);
  FrameHighlightRect(w.d, 2, w.sections[w.c.section]);
  SetCurrentPort(saved);
}

// The section frame and the knob are not dialog items, so they have to be drawn again on top once
// the items are painted.
void Redraw(Window& w) {
  DrawMockDialog(w.d, 0);
  Frame(w);
  DrawKnob(w);
}

void ShowRadius(Window& w) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(w.c.radiusM));
  SetItemText(w.d, kRadiusBox, 0, text);
}

void DrawTrp(Window& w) {
  // A circle needs both a radius and a point. Typing a radius before clicking the map therefore
  // draws nothing yet.
  if (w.c.radiusM == 0 || !PointSet(w.c.point)) return;
  DrawDirectFireTrpMarker(g_mainWindow, w.c.point);
  ShortRect drawn;
  DrawTrpCircle(g_mainWindow, w.c.point, w.SquaredRadius(), &drawn);
}

// Works from the current point and radius, so it must be called before either one changes;
// afterwards the old circle's square is no longer known.
void EraseTrp(Window& w) {
  if (!PointSet(w.c.point)) return;
  InvalidateTrpCircle(w.c.point, w.SquaredRadius());
  // The marker lies inside the circle's square, or on its own when the radius is 0.
  InvalidateTrpCircle(w.c.point, MetersToSquaredUnits(TRP_CLICK_RADIUS_M));
}

void ShowPriorityUnit(UnitRecord* u) {
  // A unit that is out of play or not visible is neither scrolled to nor flashed, so the map does
  // not give away where it is.
  if (u == nullptr || !InPlay(u) || (u->flags2 & FLAGS2_VISIBLE) == 0) return;
  ScrollMapToPoint(u->position);
  // The map is repainted at its new scroll position first, so that the flash appears over the
  // right ground.
  RedrawMapWindow();
  FlashUnit(u, 5);
}

// The section under the last mouse position becomes the active one; the stored priority unit
// when the unit section was clicked and it can be shown.
UnitRecord* SelectPrioritySection(Window& w) {
  // GlobalToLocal converts for the current port, so the dialog is made current for the conversion
  // and the old port is put back straight after.
  PortRecord* saved = SetCurrentPort(w.d);
  PackedPoint p = g_event.where;
  GlobalToLocal(&p);
  SetCurrentPort(saved);
  int section = -1;
  if (PointInRect(p, w.sections[PRIORITY_SECTION_UNIT])) section = PRIORITY_SECTION_UNIT;
  else if (PointInRect(p, w.sections[PRIORITY_SECTION_TYPE])) section = PRIORITY_SECTION_TYPE;
  else if (PointInRect(p, w.sections[PRIORITY_SECTION_TRP])) section = PRIORITY_SECTION_TRP;
  if (section < 0) return nullptr;
  if (section != w.c.section) {
    // Both rectangles are invalidated while w.c.section still names the old section: one loses its
    // highlight, the other gains it when the dialog updates.
    InvalidatePortRect(w.d, &w.sections[w.c.section]);
    InvalidatePortRect(w.d, &w.sections[section]);
    w.c.section = section;
    SetMessageLines(1, 0, 0, 0, 0, kSectionTexts[section], "");
  }
  // This is the target stored on the unit, not a candidate picked since the window opened. It is
  // returned even when the unit section was already active, so clicking there shows the target
  // again.
  UnitRecord* stored = w.unit->priorityTarget;
  if (section == PRIORITY_SECTION_UNIT && stored != nullptr && InPlay(stored) &&
      (stored->flags2 & FLAGS2_VISIBLE) != 0)
    return stored;
  return nullptr;
}

void ChooseType(Window& w) {
  // The dialog is hidden while the list is up and shown again before any result is looked at, so a
  // cancelled choice brings it back too.
  ShowHideWindow(w.d, 0);
  RedrawMapWindow();
  PackedPoint at = g_prefs.dialogWindowPos;
  const std::uint16_t type = ChooseTargetType(&at);
  ShowHideWindow(w.d, 1);
  RedrawMapWindow();
  Redraw(w);
  // Zero means nothing was chosen: the earlier type, its text and its priority all stay.
  if (type == 0) return;
  w.c.type = type;
  TargetTypeName(type, w.typeText);
  SetItemText(w.d, kTypeBox, 0, w.typeText);
  w.c.choice[PRIORITY_SECTION_TYPE] =
      ClickedPriority(w.c.choice[PRIORITY_SECTION_TYPE], pf::KeyIsDown(pf::kVkAlt));
  ShowPriorityRadios(w.d, PRIORITY_SECTION_TYPE, w.c.choice);
}

// Acts according to the active section. In the type section a map click changes nothing.
void MapClick(Window& w) {
  const bool alt = pf::KeyIsDown(pf::kVkAlt);
  if (w.c.section == PRIORITY_SECTION_UNIT) {
    int stacked = 0;
    UnitRecord* u = UnitUnderCursor(&stacked);
    // Empty ground and units of the same force are ignored, and a candidate picked earlier is
    // kept.
    if (u == nullptr || u->force == w.unit->force) return;
    FlashUnit(u, 1);
    PlayResourceSound(kSoundAlert);
    w.c.candidate = u;
    w.c.choice[PRIORITY_SECTION_UNIT] = ClickedPriority(w.c.choice[PRIORITY_SECTION_UNIT], alt);
    ShowPriorityRadios(w.d, PRIORITY_SECTION_UNIT, w.c.choice);
  } else if (w.c.section == PRIORITY_SECTION_TRP) {
    // The old circle has to be invalidated before the new point overwrites its position.
    if (w.c.radiusM != 0) EraseTrp(w);
    w.c.point = EventMapPoint();
    // With a radius of 0 DrawTrp would show nothing, so the first click supplies
    // TRP_CLICK_RADIUS_M and moves the knob to match.
    if (w.c.radiusM == 0) {
      w.c.radiusM = TRP_CLICK_RADIUS_M;
      DrawKnob(w);
    }
    w.c.choice[PRIORITY_SECTION_TRP] = ClickedPriority(w.c.choice[PRIORITY_SECTION_TRP], alt);
    ShowPriorityRadios(w.d, PRIORITY_SECTION_TRP, w.c.choice);
    ShowRadius(w);
    // The circle is not drawn here. Its square is invalidated, and the mark held by
    // TargetPrioritiesDialog draws the circle on the map.
    InvalidateTrpCircle(w.c.point, w.SquaredRadius());
    PlayResourceSound(kSoundAlert);
  }
}

// The main window's rectangle less the dialog's, as one shape: the part of the dialog over the
// main window is a hole cut into its rectangle (the seam to the hole is crossed twice, so it
// leaves nothing behind under the alternate fill rule).
Region* MainWindowLessDialog(const ShortRect& main, const ShortRect& frame) {
  ShortRect hole;
  // Without an overlap there is no hole to cut, and the plain rectangle serves.
  if (RectIntersection(&hole, main, frame) == 0) return NewRectRgn(main);
  auto at = [](int h, int v) { return PackedPoint{std::int16_t(v), std::int16_t(h)}; };
  // For a main window of 0,0 to 800,600 and a hole of 100,100 to 335,380, the path runs round the
  // outer corners back to 0,0, crosses to 100,100, goes round the hole and ends at 100,100. The
  // closing edge returns along the same seam.
  const PackedPoint outline[] = {
      at(main.left, main.top),    at(main.right, main.top),    at(main.right, main.bottom),
      at(main.left, main.bottom), at(main.left, main.top),     at(hole.left, hole.top),
      at(hole.left, hole.bottom), at(hole.right, hole.bottom), at(hole.right, hole.top),
      at(hole.left, hole.top)};
  return PolygonRegion(outline, int(std::size(outline)), 1);
}

// The pick cursor over the map, the arrow over the window; the region follows the pointer.
void UpdatePickCursor(Window& w) {
  ShortRect frame;
  GetPortWindowRect(w.d, &frame);
  const pf::Point at = pf::GetCursorPos();
  const PackedPoint p{std::int16_t(at.y), std::int16_t(at.x)};
  // The old region is released before either branch makes its successor, so exactly one is owned
  // afterwards.
  DisposeRegion(w.region);
  if (PointInRect(p, frame)) {
    w.region = NewRectRgn(frame);
    SetCursorShape(CURSOR_ARROW);
  } else {
    ShortRect main;
    GetPortWindowRect(g_mainWindow, &main);
    // Leaving the main window's rectangle, or coming back over the dialog, reports again.
    w.region = MainWindowLessDialog(main, frame);
    SetCursorShape(kPickCursor);
  }
}

void SliderHit(Window& w) {
  // Comes first because it needs the radius from before the move.
  EraseTrp(w);
  PortRecord* saved = SetCurrentPort(w.d);
  PackedPoint p = g_event.where;
  GlobalToLocal(&p);
  SetCurrentPort(saved);
  // The knob starts 3 pixels left of the slider plus its offset and is 11 wide, so its middle lies
  // about 3 pixels right of the slider's left edge plus the offset. Measuring from there puts the
  // knob's middle under the pointer.
  w.c.radiusM = SliderRadiusMetres(p.h - (SliderLeft() + 3));
  ShowRadius(w);
  DrawKnob(w);
  DrawTrp(w);
}

void NoneHit(Window& w, int section) {
  w.c.choice[section] = PRIORITY_NONE;
  ShowPriorityRadios(w.d, section, w.c.choice);
  if (section == PRIORITY_SECTION_UNIT) {
    w.c.candidate = nullptr;
  } else if (section == PRIORITY_SECTION_TYPE) {
    w.c.type = 0;
    w.typeText[0] = '\0';
    SetItemText(w.d, kTypeBox, 0, "");
  } else {
    // The circle is invalidated while its point and radius are still known; only then are they
    // zeroed.
    EraseTrp(w);
    w.c.radiusM = 0;
    w.c.point = PackedPoint{};
    // Unlike the other choices, this one changes the unit at once instead of waiting for the
    // window to close.
    ClearUnitTrp(w.unit);
    ShowRadius(w);
  }
  Redraw(w);
}

// One hit; false when the window closes.
bool HandleHit(Window& w, int index, int id) {
  // The first three items are the two close boxes and the title bar, known by position. Later
  // items are known by their id, if they have one, so nothing may be added ahead of those three.
  const int hit = (index > 3 && id != 0) ? id : index;
  // Runs before the hit itself is handled, so a click on a check box also makes its section the
  // active one.
  if (id > 0) {
    if (UnitRecord* shown = SelectPrioritySection(w)) ShowPriorityUnit(shown);
  }
  switch (hit) {
    // These all lead to StoreTargetPriorities in TargetPrioritiesDialog, so Escape and a network
    // message keep the choices just as the close boxes do.
    case 1:
    case 2:
    case HIT_ESCAPE:
    case HIT_NETWORK_MESSAGE:
      return false;
    case HIT_UPDATE_DIALOG:
      Frame(w);
      DrawKnob(w);
      return true;
    case HIT_CLICK_MAIN_WINDOW:
      // MapClick runs only when the grow box did not take the click.
      if (HandleGrowBoxClick() == 0) MapClick(w);
      return true;
    case HIT_TITLE_DRAG:
      HandleWindowDrag(w.d);
      Redraw(w);
      RedrawMapWindow();
      return true;
    case HIT_MOUSE_LEFT_REGION:
      // In the type section a map click picks nothing, so the pick cursor is not offered.
      if (w.c.section != PRIORITY_SECTION_TYPE) UpdatePickCursor(w);
      return true;
    case HIT_CONTROL_CLICK:
      // Only off the items or on the type box: a control-click elsewhere is no type choice.
      if (g_lastHitItem == nullptr || g_lastHitItem->id == kTypeBox) ChooseType(w);
      return true;
    case HIT_UP_ARROW:
    case HIT_DOWN_ARROW:
    case HIT_UNHANDLED_KEY:
      HandlePlainKey(int(g_event.message & 0xFF));
      return true;
    default:
      break;
  }
  // Column 0 clears a section; the others set the level equal to their column. Id 107, for
  // example, is found at [1][1] and gives the type section level 1.
  for (int s = 0; s < 3; ++s) {
    if (hit == kChoiceIds[s][0]) {
      NoneHit(w, s);
      return true;
    }
    for (int level = PRIORITY_LOW; level <= PRIORITY_HIGH; ++level) {
      if (hit != kChoiceIds[s][level]) continue;
      w.c.choice[s] = level;
      ShowPriorityRadios(w.d, s, w.c.choice);
      Redraw(w);
      return true;
    }
  }
  if (hit == kRadiusBox) {
    EraseTrp(w);
    char text[256] = {};
    GetItemText(w.d, kRadiusBox, 0, text);
    std::int32_t metres = 0;
    TextToNumber(text, &metres);
    // A radius of 0 means no circle. The field is not rewritten here, so the user's typing stays
    // as it is while the knob and the circle follow.
    w.c.radiusM = metres < 0 ? 0 : metres;
    DrawKnob(w);
    DrawTrp(w);
  } else if (hit == kSlider) {
    SliderHit(w);
  } else if (hit == kTypeBox) {
    ChooseType(w);
  }
  return true;
}

PortRecord* BuildTargetPrioritiesWindow(Window& w) {
  w.width = French() ? kWidthFrench : kWidth;
  PackedPoint at = g_prefs.dialogWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, w.width, kHeight, "", &at);
  MarkOrderWindow(d);
  if (d == nullptr) return nullptr;
  const int width = w.width;
  ShortRect box = R(1, 1, 16, 16);
  // The close boxes and the title bar must stay the first three items, because HandleHit tells
  // them by position.
  d->defaultItem = AddDialogItem(d, 1, &box, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  ShortRect right = R(width - 16, 1, width - 1, 16);
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = R(0, 0, width, kDialogTitleBand);
  AddDialogItem(d, 1, &band, "Target Priorities", 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  AddLabel(d, "Target Unit:", 11, 35);
  AddChoices(d, PRIORITY_SECTION_UNIT, 45, 15);
  ShortRect line = R(4, 99, width - 4, 101);
  AddDialogItem(d, 1, &line, "", 0, 0, 1, 0, ITEM_SEPARATOR, 0, 0, 10);
  AddLabel(d, "Direct Fire Target Reference Point:", 11, 117);
  AddChoices(d, PRIORITY_SECTION_TRP, 125, 15);
  AddLabel(d, "Radius M", 139, 130);
  ShortRect radius = R(139, 133, 183, 146);
  if (DialogItem* edit =
          AddDialogItem(d, 1, &radius, "", 0, 0, 1, g_black, ITEM_EDIT_TEXT, kRadiusBox, 0, 10)) {
    edit->numericOnly = 1;
    // Five digits limit a typed radius to 99999.
    edit->maxLength = 5;
  }
  // The same rectangle as in DrawKnob, which repaints the track over this item.
  const ShortRect slider[2] = {R(SliderLeft(), kSliderTop, SliderLeft() + 110, kSliderTop + 21),
                               kSliderCell};
  AddDialogItem(d, 2, slider, "", 0, 0, 1, 0, ITEM_PICTURE, kSlider, 0, 10);
  line = R(4, 181, width - 4, 183);
  AddDialogItem(d, 1, &line, "", 0, 0, 1, 0, ITEM_SEPARATOR, 0, 0, 10);
  AddLabel(d, "Target Type:", 10, 199);
  ShortRect typeBox = R(10, 205, width - 10, 222);
  AddDialogItem(d, 1, &typeBox, w.typeText, 0, 0, 1, g_black, ITEM_SUNKEN_FIELD, kTypeBox, 0, 10);
  SetItemState(d, kTypeBox, 0, 1, 1);
  AddChoices(d, PRIORITY_SECTION_TYPE, kTypeChoicesTop, 15);
  // On screen the order is unit, DF TRP, type, while the section numbers run unit, type, DF TRP;
  // the rectangles are therefore assigned by name.
  w.sections[PRIORITY_SECTION_UNIT] = R(4, 19, width - 4, 99);
  w.sections[PRIORITY_SECTION_TYPE] = R(4, 183, width - 4, kTypeSectionBottom);
  w.sections[PRIORITY_SECTION_TRP] = R(4, 101, width - 4, 181);
  for (int s = 0; s < 3; ++s) {
    // A hot area covers its whole section, so a click beside the boxes still reaches HandleHit
    // with an id and activates the section.
    AddDialogItem(d, 1, &w.sections[s], "", 0, 0, 1, 0, ITEM_HOT_AREA, kSectionArea[s], 0, 10);
    SetItemState(d, kSectionArea[s], 0, 1, 1);
  }
  // Picture kinds start disabled: the slider takes clicks.
  SetItemState(d, kSlider, 0, 1, 1);
  for (int s = 0; s < 3; ++s) ShowPriorityRadios(d, s, w.c.choice);
  return d;
}

}  // namespace

void PlaceRadiusKnob(ShortRect* out, double metres) {
  // An offset of 20 gives a knob from 125 to 136, or from 135 to 146 in French, where the slider
  // sits 10 pixels further right.
  const int left = (French() ? 115 : 105) + RadiusKnobOffset(metres);
  *out = R(left, kKnobTop, left + 11, kKnobBottom);
}

void DrawTrpCircle(PortRecord* window, PackedPoint point, std::int32_t squaredRadius,
                   ShortRect* drawn) {
  // The root is cut to whole pixels: a squared radius of 50 gives 7, so a point at 100, 80 gets
  // the square 93, 73 to 107, 87. The square is filled in even when there is no window to draw in.
  const int c = int(std::sqrt(double(squaredRadius)));
  *drawn = R(point.h - c, point.v - c, point.h + c, point.v + c);
  if (window == nullptr) return;
  PortRecord* saved = SetCurrentPort(window);
  ForeColor(g_red);
  FrameOval(*drawn);
  ForeColor(g_black);
  SetCurrentPort(saved);
}

void InvalidateTrpCircle(PackedPoint point, std::int32_t squaredRadius) {
  // Must round as DrawTrpCircle does, or the square would miss the outline. With a radius of 7 at
  // h 100 it covers 92 to 109.
  const int c = int(std::sqrt(double(squaredRadius)));
  // One pixel more each way: the outline's right and bottom edge.
  ShortRect r = R(point.h - c - 1, point.v - c - 1, point.h + c + 2, point.v + c + 2);
  InvalidateMapRect(&r);
}

std::uint16_t ChooseTargetType(const PackedPoint* position) {
  char names[TARGET_TYPE_COUNT][64] = {};
  for (int i = 0; i < TARGET_TYPE_COUNT; ++i) TargetTypeName(kTargetTypeChoices[i], names[i]);
  int row = -1;
  const int chosen =
      ListChoiceWindow(1, 320, 300, "Choose A Unit Type", names, TARGET_TYPE_COUNT, &row, position);
  RedrawMapWindow();
  // Closing the list without a valid row gives 0, which ChooseType takes as "no change".
  if (chosen != 1 || row < 0 || row >= TARGET_TYPE_COUNT) return 0;
  return kTargetTypeChoices[row];
}

void TargetPrioritiesDialog(UnitRecord* unit, int item) {
  if (unit == nullptr) return;
  Window w;
  w.unit = unit;
  // Everything after this reads the choices, including the message line, the type text and the
  // boxes built with the window.
  w.c = InitPriorityChoices(unit, item);
  SetMessageLines(1, 0, 0, 0, 0, kSectionTexts[w.c.section], "");
  // Has to precede the build, which puts this text into the type box.
  TargetTypeName(w.c.type, w.typeText);
  PortRecord* saved = g_currentPort;
  w.d = BuildTargetPrioritiesWindow(w);
  if (w.d == nullptr) return;
  ShowRadius(w);
  ShortRect frame;
  GetPortWindowRect(w.d, &frame);
  // The first region is the dialog's own frame, so moving off it reports a hit and
  // UpdatePickCursor takes over from there.
  w.region = NewRectRgn(frame);
  MenusHeldGreyed holdMenus;
  SetCurrentPort(w.d);
  DialogShowHook(0);
  ShowWindowNoActivate(w.d);
  DialogShowHook(-1);
  Redraw(w);
  // The reference point being set stays on the map for as long as the window is open.
  MapMarkHold trp([&w](PortRecord*) { DrawTrp(w); });
  ShowPriorityUnit(unit->priorityTarget);
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, w.d, &index, &id, w.region, 0);
    if (!HandleHit(w, index, int(id))) break;
  }
  // The held mark ends before the erase; otherwise the repaint would put the circle back.
  trp.End();
  if (w.c.radiusM != 0 && PointSet(w.c.point)) EraseTrp(w);
  StoreTargetPriorities(unit, w.c);
  DisposeRegion(w.region);
  InitCursor();
  ClearMessageLines();
  // The current port must not be left on the dialog, which is disposed of next.
  SetCurrentPort(saved == w.d ? nullptr : saved);
  DisposeProgramWindow(w.d);
  RedrawMapWindow();
  UpdateMenusForState();
}
