// The engagement range control of the unit orders window: the slider with its arrows and
// thumb, the "0" and weapon-range labels, the metres field and the "All" button.
#include <cstdio>
#include <cstring>

#include "gamedata/map_scale.h"
#include "gamedata/units.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_orders.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kArrowWidth = 8;
constexpr int kThumbWidth = 7;
constexpr int kScalePixels = 77;
constexpr int kRepeatTicks = 10;
// The drag's scale ends for a track whose left edge lies at x 10 of the window.
constexpr int kDragTrackLeft = 10;

double Maximum(const UnitRecord* u) {
  return double(float(SquaredToMeters(u->weaponEngagementRange)));
}

ShortRect Track() {
  ShortRect r{};
  GetItemRect(g_ordersWindow, ORDERS_ITEM_RANGE_TRACK, 0, &r);
  return r;
}

void PlaceThumb(int left) {
  const ShortRect t = Track();
  g_rangeThumbRect = ShortRect{t.top, std::int16_t(left), t.bottom,
                               std::int16_t(left + kThumbWidth)};
}

void ShowValue(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(value));
  SetItemText(g_ordersWindow, ORDERS_ITEM_RANGE_FIELD, 0, text);
  DialogItem* field = FindDialogItem(g_ordersWindow, ORDERS_ITEM_RANGE_FIELD);
  if (field != nullptr && g_ordersWindow->focusedEditItem == field)
    g_ordersWindow->editPosition = std::uint8_t(std::strlen(text));
}

// The whole window drawn anew and nothing left to paint: the held mouse's loops show it at once.
void Redraw() {
  DrawMockDialog(g_ordersWindow, 0);
  DrawOrdersPreview();
  ValidatePortRect(g_ordersWindow, nullptr);
}

// One step of the held mouse, then, while it is held, the next once the step is 10 ticks old.
template <typename F>
void WhileHeld(F&& step, bool once) {
  if (once) {
    step();
    Redraw();
    return;
  }
  RepeatWhileHeld(kRepeatTicks, kRepeatTicks, [&] {
    step();
    Redraw();
  });
}

}  // namespace

void SetRangeSlider(double delta, int, int step) {
  PortRecord* d = g_ordersWindow;
  UnitRecord* u = g_ordersWindowUnit;
  if (d == nullptr || u == nullptr) return;
  InvalidatePortRect(d, &g_rangeThumbRect);
  const double maximum = Maximum(u);
  const double value = StepEngagementRange(g_orderedRangeMeters, int(delta), maximum, step);
  const ShortRect t = Track();
  if (value <= 0) {
    PlaceThumb(t.left + kArrowWidth);
  } else if (value >= maximum) {
    PlaceThumb(t.right - kArrowWidth - kThumbWidth);
  } else {
    const double perPixel = maximum / kScalePixels;
    int offset = int((value + perPixel / 2) / perPixel);
    if (offset < 0) offset = 0;
    PlaceThumb(t.left + kArrowWidth + offset);
  }
  g_orderedRangeMeters = value;
  ShowValue(value);
  InvalidatePortRect(d, &g_rangeThumbRect);
  // Whole metres squared back lose a little each time: a range whose metres did not change
  // keeps its stored value, so that opening the window never lowers it.
  const bool unchanged = value > 0 && int(value) == int(SquaredToMeters(u->engagementRange));
  if (!unchanged) u->engagementRange = MetersToSquaredUnits(int(value));
}

double DragRangeThumb(PackedPoint start) {
  UnitRecord* u = g_ordersWindowUnit;
  const double maximum = Maximum(u);
  // The drag's pixel arithmetic is that of a track at x 10; a track elsewhere is shifted onto it.
  const int shift = Track().left - kDragTrackLeft;
  double value = g_orderedRangeMeters;
  int lastX = -100000;
  PackedPoint p = start;
  do {
    if (p.h != lastX) {
      lastX = p.h;
      const int x = p.h - shift;
      const double next = DragEngagementRange(x, maximum);
      // The thumb and the value move only when the rounded value changes.
      if (next != value) {
        value = next;
        int left = x - 3;
        if (x - 3 < 18 || value < 1) left = 18;
        if (x - 3 > 95 || value >= maximum) left = 95;
        InvalidatePortRect(g_ordersWindow, &g_rangeThumbRect);
        PlaceThumb(left + shift);
        ShowValue(value);
        Redraw();
      }
    }
    if (!LeftButtonDown()) break;
    pf::WaitForInput();  // until the mouse moves or is released
    PortRecord* saved = SetCurrentPort(g_ordersWindow);
    GetMouse(&p);
    SetCurrentPort(saved);
  } while (true);
  return value;
}

void TrackRangeSlider() {
  PortRecord* saved = SetCurrentPort(g_ordersWindow);
  PackedPoint p = g_event.where;
  GlobalToLocal(&p);
  SetCurrentPort(saved);
  const ShortRect t = Track();
  if (p.h < t.left + kArrowWidth) {
    WhileHeld([] { SetRangeSlider(-100, 0, 1); }, false);
  } else if (p.h >= t.right - kArrowWidth) {
    WhileHeld([] { SetRangeSlider(100, 0, 1); }, false);
  } else if (PointInRect(p, g_rangeThumbRect)) {
    g_orderedRangeMeters = DragRangeThumb(p);
    SetRangeSlider(0, 0, 0);
    Redraw();
  } else if (p.h < g_rangeThumbRect.left + 3) {
    WhileHeld([] { SetRangeSlider(-1000, 0, 1); }, true);
  } else if (p.h > g_rangeThumbRect.right - 3) {
    WhileHeld([] { SetRangeSlider(1000, 0, 1); }, true);
  }
}

void RangeItemCommand(int id) {
  UnitRecord* u = g_ordersWindowUnit;
  PortRecord* d = g_ordersWindow;
  if (u == nullptr || d == nullptr) return;
  const double maximum = Maximum(u);
  switch (id) {
    case ORDERS_ITEM_RANGE_ZERO:
      ClearUnitTargets(u);
      g_orderedRangeMeters = 0;
      SetRangeSlider(0, 0, 0);
      break;
    case ORDERS_ITEM_WEAPON_RANGE:
      g_orderedRangeMeters = SquaredToMeters(u->maxEngagementRange);
      SetRangeSlider(g_orderedRangeMeters, 0, 0);
      break;
    case ORDERS_ITEM_RANGE_FIELD: {
      char text[256];
      GetItemText(d, ORDERS_ITEM_RANGE_FIELD, 0, text);
      std::int32_t typed = 0;
      TextToNumber(text, &typed);
      if (double(typed) == g_orderedRangeMeters) return;
      double value = typed;
      if (value <= 0) value = 0;
      if (value >= maximum) value = maximum;
      g_orderedRangeMeters = value;
      SetRangeSlider(value, 0, 0);
      break;
    }
    case ORDERS_ITEM_ALL: {
      const int yes = AskYesNo(
          1, 200, 100, 0, 0,
          "Do you really want to set all units to the same engagement range as this unit?");
      Redraw();
      if (yes == 1) SetForceEngagementRange(u->force, int(g_orderedRangeMeters));
      return;
    }
    default:
      return;
  }
  Redraw();
}
