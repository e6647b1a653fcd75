#include "shell/cursors.h"

#include "platform/ui/cursor.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"

namespace {

struct OwnCursor {
  int id;
  pf::Point hotSpot;
};

// Hot spots of the program's cursors (each a 32 x 32 picture).
constexpr OwnCursor kOwnCursors[] = {{CURSOR_HAND, {12, 8}},         {CURSOR_LOS_CLEAR, {15, 15}},
                                     {CURSOR_LOS_BLOCKED, {15, 15}},  {CURSOR_LOS_BEYOND, {15, 15}},
                                     {CURSOR_PLACE, {15, 15}},        {CURSOR_PICK, {15, 15}},
                                     {CURSOR_WAIT_FOR_USER, {15, 15}}};

const OwnCursor* FindOwn(int id) {
  for (const OwnCursor& c : kOwnCursors) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// A cursor resource is a bitmap twice as tall as the cursor: the picture on top, its mask
// (white where the screen shows through) below.
bool LoadOwnCursor(const OwnCursor& own, pf::CursorShape* out) {
  BitmapHandle bitmap = LoadProgramBitmap(own.id);
  if (bitmap == nullptr) return false;
  const int width = bitmap->width;
  const int height = bitmap->height / 2;
  bool ok = width > 0 && height > 0;
  if (ok) {
    pf::Surface image(width, height, 0);
    pf::Surface mask(width, height, 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        image.At(x, y) = bitmap->At(x, y);
        mask.At(x, y) = bitmap->At(x, y + height);
      }
    }
    *out = pf::MakeBitmapCursor(image, mask, own.hotSpot);
  }
  DeleteGdiObject(bitmap);
  return ok;
}

}  // namespace

int IsProgramCursor(int id) {
  return FindOwn(id) != nullptr ? 1 : 0;
}

void SetCursorShape(int id) {
  pf::ShowCursor(false);
  pf::CursorShape shape;
  bool own = false;
  if (const OwnCursor* c = FindOwn(id)) own = LoadOwnCursor(*c, &shape);
  if (!own) shape = id == CURSOR_WAIT ? pf::WaitCursor() : pf::ArrowCursor();
  pf::SetCursor(shape);
  // The program's cursors are values: replacing the kept one frees it.
  g_customCursor = shape;
  g_customCursorOwned = own;
  pf::ShowCursor(true);
}
