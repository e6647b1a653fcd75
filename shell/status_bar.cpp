/*
 * Paints the strip along the bottom of the main window from the current game state, back to front:
 * clock box, network icon, message area, then the texts over them. DrawStatusBar borrows the
 * window's port, so it saves the pen, text settings and font on entry and restores them at the
 * end. The clock text is the game time, the orders countdown or a cancel label, chosen by the
 * phase and transfer flags. A requested flash runs inside the drawing call and holds up the caller
 * until it is over.
 */
#include "shell/status_bar.h"

#include <cstdio>
#include <cstring>

#include "gamedata/situation_header.h"
#include "network/net_state.h"
#include "orders/orders_time_limit.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "shell/message_lines.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/sprite_sheet.h"
#include "toolbox/colors.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/texts.h"

#include "combat/combat_phase.h"

int16_t g_statusFlashCount = 0;
ShortRect g_netIconRect;

namespace {

// Ticks run at 60 a second, so a minute has 3600.
constexpr int kTicksPerMinute = 3600;
constexpr int kNetIconSize = 9;

// One pixel high, with the right end exclusive; an empty or reversed span draws nothing.
void HorizontalLine(int left, int right, int y, pf::ColorRef color) {
  if (right <= left) return;
  ShortRect r{int16_t(y), int16_t(left), int16_t(y + 1), int16_t(right)};
  FillRectColor(r, color);
}

// A running transfer takes precedence over the countdown, and the countdown over the plain clock.
// Turn 0 shows the plain clock even with a time limit set.
void DrawClockText(const ShortRect& strip) {
  const int baseline = strip.top + 29;
  char text[64] = {};
  const ShortRect box{int16_t(strip.top + 19), int16_t(strip.left + 5), int16_t(strip.top + 31),
                      int16_t(strip.left + 64)};
  if (g_netTransferRunning) {
    FillRectColor(box, g_grayC0);
    LoadText(text, 7544, 0);
    if (text[0] == '\0') std::strcpy(text, "Cancel");
    SetTextForeColor(g_black);
    MovePenTo(strip.left + 15, baseline);
    DrawCString(text);
    return;
  }
  if (g_ordersPhaseRunning && g_ordersTimeLimit != 0 && g_turn != 0) {
    // Past the deadline the signed difference is negative, which the formatter shows as 0:00.
    FormatCountdownText(text, std::int32_t(g_ordersDeadline - TickCount()));
    if (g_ordersTimeExpired) {
      FillRectColor(box, g_red);
      SetTextForeColor(g_white);
    } else {
      SetTextForeColor(g_black);
    }
    MovePenTo(strip.left + 6, baseline);
    DrawCString(text);
    return;
  }
  FormatClockText(text, g_combatRunning ? 1 : 0);
  SetTextForeColor(g_black);
  MovePenTo(strip.left + 10, baseline);
  DrawCString(text);
}

}  // namespace

// Without a main window the result is a rectangle of no width, from -36 to 0.
ShortRect StatusStripRect() {
  ShortRect strip = g_mainWindow != nullptr ? g_mainWindow->portRect : ShortRect{};
  strip.top = int16_t(strip.bottom - STATUS_STRIP_HEIGHT);
  return strip;
}

// The remainders hold each field to two digits for clock values of 0 and up. The buffer must have
// room for 16 characters.
void FormatClockText(char* out, int withSeconds) {
  if (withSeconds) {
    std::snprintf(out, 16, "%02d:%02d:%02d", g_clockHour % 100, g_clockMinute % 100,
                  g_clockSecond % 100);
  } else {
    std::snprintf(out, 16, "%02d:%02d", g_clockHour % 100, g_clockMinute % 100);
  }
}

void FormatCountdownText(char* out, std::int32_t ticksLeft) {
  if (ticksLeft < 0) ticksLeft = 0;
  char clock[16];
  FormatClockText(clock, 0);
  // With 5430 ticks left and the clock at 06:05 the text is "06:05 1:30": 5430 / 3600 = 1 minute,
  // and the other 1830 ticks / 60 = 30 seconds. The buffer must have room for 48 characters.
  std::snprintf(out, 48, "%s %d:%02d", clock, int(ticksLeft / kTicksPerMinute),
                int(ticksLeft % kTicksPerMinute / 60));
}

// MakeRect takes left, top, right, bottom, while the ShortRect literals in this file begin with
// top, left. The cells of kinds 0 to 3 are 9 by 9; any other kind gets an 11 by 11 cell.
void SmallIconSpriteRect(int kind, ShortRect* out) {
  switch (kind) {
    case 0:
      MakeRect(out, 15, 331, 24, 340);
      break;
    case 1:
      MakeRect(out, 15, 319, 24, 328);
      break;
    case 2:
      MakeRect(out, 27, 319, 36, 328);
      break;
    case 3:
      MakeRect(out, 3, 319, 12, 328);
      break;
    default:
      MakeRect(out, 14, 342, 25, 353);
      break;
  }
}

void DrawStatusBar() {
  if (g_mainWindow == nullptr || g_mainWindow->window == nullptr) return;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  PenState pen;
  GetPenState(&pen);
  const pf::ColorRef textColor = g_mainWindow->dc->textColor;
  const pf::BackgroundMode background = g_mainWindow->dc->backgroundMode;
  int font = 0, size = 0, style = 0;
  GetPortFont(&font, &size, &style);

  const ShortRect strip = StatusStripRect();
  ClipRect(g_mainWindow->portRect);
  SetPortFont(3, 10, 0);
  // 2. Clock box.
  const ShortRect clockBox{strip.top, strip.left, strip.bottom,
                           int16_t(strip.left + STATUS_CLOCK_WIDTH)};
  // Repainting the box also wipes the previous time, so the clock text can be drawn with a
  // transparent background.
  BlitSheetCell(g_mainWindow, kClockBoxCell, clockBox);
  // 3. Network icon.
  if ((g_gameMode & MODE_NETWORK) != 0 && g_ordersPhaseRunning) {
    ShortRect cell;
    SmallIconSpriteRect(g_netIconKind, &cell);
    g_netIconRect =
        ShortRect{int16_t(strip.top + 5), int16_t(strip.left + 44),
                  int16_t(strip.top + 5 + kNetIconSize), int16_t(strip.left + 44 + kNetIconSize)};
    BlitSheetCell(g_mainWindow, cell, g_netIconRect);
  }
  // 4. Message area with its bevel.
  const int left = strip.left + STATUS_CLOCK_WIDTH;
  const int right = strip.right;
  FillRectColor(ShortRect{strip.top, int16_t(left), strip.bottom, strip.right}, g_gray11);
  // The bevel lines get shorter by a pixel per row towards the middle, which slants their right
  // ends. The right-end cell is drawn afterwards and covers the last 18 pixels.
  HorizontalLine(left, right, strip.top, g_grayBB);
  HorizontalLine(left, right - 1, strip.top + 1, g_gray77);
  HorizontalLine(left, right - 2, strip.top + 2, g_dialogGreen);
  HorizontalLine(left, right - 3, strip.top + 3, g_gray33);
  HorizontalLine(left, right - 1, strip.bottom - 1, g_gray11);
  HorizontalLine(left, right - 2, strip.bottom - 2, g_gray33);
  HorizontalLine(left, right - 3, strip.bottom - 3, g_dialogGreen);
  HorizontalLine(left, right - 4, strip.bottom - 4, g_grayDD);
  const ShortRect rightEnd{strip.top, int16_t(right - STATUS_RIGHT_END_WIDTH), strip.bottom,
                           strip.right};
  BlitSheetCell(g_mainWindow, kStatusRightEndCell, rightEnd);
  // 5. Clock box text.
  g_mainWindow->dc->backgroundMode = pf::BackgroundMode::kTransparent;
  DrawClockText(strip);
  // 6. Message lines.
  SetTextForeColor(g_lightYellow);
  if (g_messageLine1[0] != '\0') {
    MovePenTo(strip.left + 78, strip.top + 14);
    DrawCString(g_messageLine1);
  }
  if (g_messageLine2[0] != '\0') {
    MovePenTo(strip.left + 78, strip.top + 28);
    DrawCString(g_messageLine2);
  }
  // 7. Flashing draws the eye to a new message.
  if (g_statusFlashCount > 0) {
    // Starts right of the clock box and leaves out the 4 bevel rows above and below.
    const ShortRect flash{int16_t(strip.top + 4), int16_t(left), int16_t(strip.bottom - 4),
                          int16_t(right - 30)};
    for (int i = 0; i < g_statusFlashCount; ++i) {
      // Inverting twice brings the pixels back, so the count may be any number. Each step waits 15
      // ticks, a quarter of a second: 3 flashes take 3 * 2 * 15 = 90 ticks, or 1.5 seconds.
      for (int twice = 0; twice < 2; ++twice) {
        InvertRectangle(flash);
        std::uint32_t end = 0;
        Delay(15, &end);
      }
    }
    g_statusFlashCount = 0;
  }
  // 8.
  ValidRect(&strip);
  // Clipping is left at the map's view rectangle, not at what it was on entry.
  ClipRect(g_viewRect);
  SetTextForeColor(textColor);
  g_mainWindow->dc->backgroundMode = background;
  SetPenState(pen);
  SetPortFont(font, size, style);
  SetCurrentPort(saved);
}
