// The unit orders window's pictures: the delayed-order and tool icons, the posture pictures by
// facing, the engagement range track and the three state pictures of the fire-control settings.
#include "art_draw.h"
#include "canvas.h"
#include "orders/ui/orders_window_cells.h"

using namespace orders_cells;

namespace {

constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kDark = {51, 51, 51};
constexpr Rgb kShadow = {119, 119, 119};
constexpr Rgb kFace = {192, 192, 192};
constexpr Rgb kPressedFace = {170, 170, 170};
constexpr Rgb kLight = {238, 238, 238};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kBlue = {0, 0, 255};
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 153, 0};
constexpr Rgb kBrown = {153, 102, 51};
constexpr Rgb kGrey = {153, 153, 153};
constexpr Rgb kYellow = {255, 255, 0};

// A raised (or pressed: sunken) face of w x h.
void Face(Canvas& c, int x, int y, int w, int h, bool pressed) {
  c.Fill(x, y, x + w, y + h, pressed ? kPressedFace : kFace);
  c.Frame(x, y, x + w, y + h, kDark);
  const Rgb lit = pressed ? kShadow : kWhite;
  const Rgb shade = pressed ? kLight : kShadow;
  c.Fill(x + 1, y + 1, x + w - 1, y + 2, lit);
  c.Fill(x + 1, y + 1, x + 2, y + h - 1, lit);
  c.Fill(x + 1, y + h - 2, x + w - 1, y + h - 1, shade);
  c.Fill(x + w - 2, y + 1, x + w - 1, y + h - 1, shade);
}

// A filled arrow head at (x, y) pointing in one of four ways (0 up, 1 right, 2 down, 3 left).
void Head(Canvas& c, int x, int y, int way, Rgb col) {
  for (int i = 0; i < 4; ++i) {
    switch (way) {
      case 0: c.Fill(x - i, y + i, x + i + 1, y + i + 1, col); break;
      case 1: c.Fill(x - i, y - i, x - i + 1, y + i + 1, col); break;
      case 2: c.Fill(x - i, y - i, x + i + 1, y - i + 1, col); break;
      default: c.Fill(x + i, y - i, x + i + 1, y + i + 1, col); break;
    }
  }
}

void Thick(Canvas& c, int x0, int y0, int x1, int y1, Rgb col) {
  art::Line(c, x0, y0, x1, y1, col);
  art::Line(c, x0 + 1, y0, x1 + 1, y1, col);
}

// The glyph of an icon inside its 20 x 20 face at (x, y).
void Glyph(Canvas& c, int icon, int x, int y) {
  switch (icon) {
    case ICON_PAUSE:
      c.Fill(x + 6, y + 5, x + 9, y + 15, kBlack);
      c.Fill(x + 11, y + 5, x + 14, y + 15, kBlack);
      break;
    case ICON_TURN_LEFT:
      Thick(c, x + 13, y + 15, x + 13, y + 8, kBlue);
      Thick(c, x + 13, y + 7, x + 8, y + 7, kBlue);
      Head(c, x + 5, y + 7, 3, kBlue);
      break;
    case ICON_TURN_RIGHT:
      Thick(c, x + 6, y + 15, x + 6, y + 8, kBlue);
      Thick(c, x + 6, y + 7, x + 11, y + 7, kBlue);
      Head(c, x + 14, y + 7, 1, kBlue);
      break;
    case ICON_LOAD:
    case ICON_LOAD_FRENCH:
      c.Frame(x + 4, y + 10, x + 16, y + 16, kBlack);
      Thick(c, x + 9, y + 3, x + 9, y + 9, kGreen);
      Head(c, x + 10, y + 12, 2, kGreen);
      if (icon == ICON_LOAD_FRENCH) c.Fill(x + 4, y + 4, x + 6, y + 6, kBlue);
      break;
    case ICON_UNLOAD:
    case ICON_UNLOAD_FRENCH:
      c.Frame(x + 4, y + 10, x + 16, y + 16, kBlack);
      Thick(c, x + 9, y + 6, x + 9, y + 13, kRed);
      Head(c, x + 10, y + 4, 0, kRed);
      if (icon == ICON_UNLOAD_FRENCH) c.Fill(x + 4, y + 4, x + 6, y + 6, kBlue);
      break;
    case ICON_SMOKE:
    case ICON_SMOKE_FRENCH:
      art::Disc(c, x + 7, y + 11, 3.5, kGrey);
      art::Disc(c, x + 12, y + 9, 4, kGrey);
      art::Disc(c, x + 10, y + 13, 3, kShadow);
      if (icon == ICON_SMOKE_FRENCH) c.Fill(x + 4, y + 4, x + 6, y + 6, kBlue);
      break;
    case ICON_LAND:
      c.Fill(x + 4, y + 15, x + 16, y + 16, kBrown);
      Thick(c, x + 9, y + 4, x + 9, y + 10, kBlack);
      Head(c, x + 10, y + 13, 2, kBlack);
      break;
    case ICON_DESCEND:
      Thick(c, x + 9, y + 4, x + 9, y + 11, kBlack);
      Head(c, x + 10, y + 14, 2, kBlack);
      break;
    case ICON_CLIMB:
      Thick(c, x + 9, y + 8, x + 9, y + 15, kBlack);
      Head(c, x + 10, y + 5, 0, kBlack);
      break;
    case ICON_DELETE_LAST:
      c.Fill(x + 5, y + 9, x + 15, y + 11, kRed);
      break;
    case ICON_CLEAR_ALL:
      Thick(c, x + 5, y + 5, x + 14, y + 14, kRed);
      Thick(c, x + 14, y + 5, x + 5, y + 14, kRed);
      break;
    case ICON_ROUTE_TIMES:
      art::Disc(c, x + 10, y + 10, 6.5, kWhite);
      art::Ellipse(c, x + 3, y + 3, x + 17, y + 17, kBlack);
      c.Fill(x + 10, y + 5, x + 11, y + 11, kBlack);
      c.Fill(x + 10, y + 10, x + 14, y + 11, kBlack);
      break;
    case ICON_RANGE_CIRCLES:
      art::Ellipse(c, x + 3, y + 3, x + 17, y + 17, kRed);
      art::Ellipse(c, x + 6, y + 6, x + 14, y + 14, kBlue);
      c.Fill(x + 9, y + 9, x + 11, y + 11, kBlack);
      break;
    default:
      break;
  }
}

// The unit of a posture picture: a small box with its facing shown by a short bar.
void PostureGlyph(Canvas& c, int x, int y, int facing, int kind) {
  static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  const int cx = x + 10, cy = y + 9;
  c.Fill(cx - 3, cy - 3, cx + 4, cy + 4, kind == 0 ? kGreen : kBlue);
  c.Frame(cx - 3, cy - 3, cx + 4, cy + 4, kBlack);
  for (int i = 4; i <= 7; ++i) c.Put(cx + kDx[facing] * i, cy + kDy[facing] * i, kBlack);
  if (kind == 0) {
    // Moving: two speed lines behind it.
    const int bx = cx - kDx[facing] * 5, by = cy - kDy[facing] * 5;
    c.Put(bx, by, kYellow);
    c.Put(bx - kDx[facing], by - kDy[facing], kBlack);
  } else if (kind == 2) {
    // Dug in: a trench under it.
    c.Fill(cx - 5, cy + 5, cx + 6, cy + 6, kBrown);
    c.Fill(cx - 5, cy + 2, cx - 4, cy + 6, kBrown);
    c.Fill(cx + 5, cy + 2, cx + 6, cy + 6, kBrown);
  }
}

void StatePicture(Canvas& c, int left, Rgb fill) {
  c.Fill(left, kStateTop, left + kStateSize, kStateTop + kStateSize, fill);
  c.Frame(left, kStateTop, left + kStateSize, kStateTop + kStateSize, kBlack);
}

}  // namespace

void DrawOrderCells(Canvas& c) {
  for (int i = 0; i < ICON_COUNT; ++i) {
    const int x = kIconLeft + i * kIconSize;
    for (int pressed = 0; pressed < 2; ++pressed) {
      const int y = kIconTop + pressed * kIconSize;
      Face(c, x, y, kIconSize, kIconSize, pressed != 0);
      Glyph(c, i, x + pressed, y + pressed);
    }
  }
  const int tops[3] = {kMovingTop, kHaltedTop, kDugInTop};
  for (int kind = 0; kind < 3; ++kind) {
    for (int facing = 0; facing < 8; ++facing) {
      const int x = kPostureLeft + facing * kPostureWidth;
      for (int pressed = 0; pressed < 2; ++pressed) {
        const int y = tops[kind] + pressed * kPostureHeight;
        Face(c, x, y, kPostureWidth, kPostureHeight, pressed != 0);
        PostureGlyph(c, x + pressed, y + pressed, facing, kind);
      }
    }
  }
  // The range track: a sunken groove between two arrow buttons.
  const int l = kTrackLeft, t = kTrackTop, r = kTrackLeft + kTrackWidth, b = kTrackTop + kTrackHeight;
  c.Fill(l, t, r, b, kFace);
  c.Fill(l + 8, t + 4, r - 8, t + 7, kWhite);
  c.Frame(l + 8, t + 4, r - 8, t + 7, kShadow);
  for (int i = 0; i <= 7; ++i) c.Put(l + 8 + i * 11, t + 8, kDark);  // scale ticks
  Face(c, l, t, 8, kTrackHeight, false);
  Face(c, r - 8, t, 8, kTrackHeight, false);
  for (int i = 0; i < 3; ++i) {
    c.Fill(l + 2 + i, t + 5 - i, l + 3 + i, t + 6 + i, kBlack);
    c.Fill(r - 3 - i, t + 5 - i, r - 2 - i, t + 6 + i, kBlack);
  }
  StatePicture(c, kStateUnsetLeft, kWhite);
  StatePicture(c, kStateSetLeft, kGreen);
  StatePicture(c, kStateFlaggedLeft, kRed);
}
