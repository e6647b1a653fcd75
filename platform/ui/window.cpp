/*
 * Keeps the window tree and its state in one WindowSystem, reached through Ws(), and turns calls
 * into state changes and messages. A window is a handle that Find resolves to its WindowData;
 * client areas and hit codes are computed on demand from the stored frame and style. Z-order is
 * the order of the topLevel and children lists, front first. Painting is deferred: invalidation
 * gathers an update region that BeginPaint hands out and empties. SendMessage can run program code
 * that ends windows, so a WindowData pointer has to be looked up again after it.
 */
#include "platform/ui/window.h"

#include <strings.h>
#include <algorithm>
#include <cctype>

#include "platform/ui/cursor.h"
#include "platform/ui/window_internal.h"

namespace pf {

namespace {

bool SameName(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// A handle is a counter value cast to a pointer, not an address: it must go through Find and must
// not be dereferenced. A stale handle then simply fails the lookup.
Window HandleOf(std::uintptr_t v) {
  return reinterpret_cast<Window>(v);
}
std::uintptr_t KeyOf(Window w) {
  return reinterpret_cast<std::uintptr_t>(w);
}

std::vector<Window>& SiblingList(WindowData& d) {
  if (d.parent) {
    if (WindowData* p = Find(d.parent)) return p->children;
  }
  return Ws().topLevel;
}

void RemoveFrom(std::vector<Window>& list, Window w) {
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

bool IsSpecialInsert(Window w) {
  return w == kInsertTop || w == kInsertBottom || w == kInsertTopmost || w == kInsertNotTopmost;
}

// Puts d into its sibling list at the place insertAfter says; top-level windows keep the
// topmost band before the normal band.
void PlaceInZOrder(WindowData& d, Window insertAfter) {
  std::vector<Window>& list = SiblingList(d);
  const bool top = IsTopLevel(d);
  // Leaving the topmost band moves only a window that is in it: a window already below the band
  // keeps its place, so clearing the main window's topmost state never lifts it over a dialog.
  if (insertAfter == kInsertNotTopmost && top && !d.topmost &&
      std::find(list.begin(), list.end(), d.handle) != list.end()) {
    return;
  }
  RemoveFrom(list, d.handle);
  if (insertAfter == kInsertTopmost && top) d.topmost = true;
  if (insertAfter == kInsertNotTopmost && top) d.topmost = false;
  if (insertAfter == kInsertBottom) {
    d.topmost = false;
    list.push_back(d.handle);
    return;
  }
  if (!IsSpecialInsert(insertAfter)) {
    auto it = std::find(list.begin(), list.end(), insertAfter);
    WindowData* s = Find(insertAfter);
    if (it != list.end() && s) {
      // Going behind a sibling means joining its band, or a normal window could end up among the
      // topmost ones.
      if (top) d.topmost = s->topmost;
      list.insert(it + 1, d.handle);
      return;
    }
  }
  // Top of its band.
  auto it = list.begin();
  // With topmost T and normal A and B in the order T, A, B, raising B gives T, B, A.
  if (top && !d.topmost) {
    while (it != list.end() && Find(*it) && Find(*it)->topmost) ++it;
  }
  list.insert(it, d.handle);
}

// Windows owned by owner (directly or through other owned windows) are kept in front of it.
void RaiseOwned(Window owner) {
  auto& list = Ws().topLevel;
  WindowData* od = Find(owner);
  if (!od) return;
  std::vector<Window> owned;
  for (Window w : list) {
    WindowData* d = Find(w);
    if (d && d->owner == owner) owned.push_back(w);
  }
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    WindowData* d = Find(*it);
    auto pos = std::find(list.begin(), list.end(), owner);
    auto self = std::find(list.begin(), list.end(), *it);
    // Owned windows already in front stay where they are; one behind is moved to just before its
    // owner. The owner is searched for again since the erase shifts the list.
    if (self > pos) {
      list.erase(self);
      pos = std::find(list.begin(), list.end(), owner);
      // An owned window in front of a topmost owner has to be topmost too, or the normal band
      // would begin before the topmost band ends.
      if (od->topmost) d->topmost = true;
      list.insert(pos, *it);
    }
  }
  // Repeated a level down, as a window just moved may now stand in front of windows it owns.
  for (Window w : owned) RaiseOwned(w);
}

// Replaces the backing store and keeps the overlap at the top left. New area gets the class
// background, or white when the class has none; negative sizes count as 0.
void ResizeSurface(WindowData& d, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (d.surface.width == width && d.surface.height == height) return;
  Pixel fill = MakePixel(255, 255, 255);
  if (d.cls && d.cls->cls.background != WindowClass::kNoBackground) {
    fill = ToPixel(d.cls->cls.background);
  }
  Surface s(width, height, fill);
  const int w = std::min(width, d.surface.width);
  const int h = std::min(height, d.surface.height);
  for (int y = 0; y < h; ++y) {
    std::copy_n(&d.surface.pixels[std::size_t(y) * d.surface.width], w,
                &s.pixels[std::size_t(y) * width]);
  }
  d.surface = std::move(s);
}

// Picks who becomes active when `leaving` hides or ends: its owner if usable, else the frontmost
// visible, enabled top-level window that is not being destroyed. Classes whose name starts with
// '#' are passed over in that search, though not as owner.
Window NextToActivate(Window leaving) {
  WindowData* d = Find(leaving);
  if (d && d->owner) {
    WindowData* o = Find(d->owner);
    if (o && o->visible && o->enabled && !o->destroying) return d->owner;
  }
  for (Window w : Ws().topLevel) {
    WindowData* c = Find(w);
    if (w != leaving && c && c->visible && c->enabled && !c->destroying &&
        c->cls->cls.name[0] != '#') {
      return w;
    }
  }
  return nullptr;
}

void DestroyOne(Window window);

void DestroyTree(Window window) {
  WindowData* d = Find(window);
  if (!d || d->destroying) return;
  // Set before the first message, so a procedure that calls DestroyWindow on the same window from
  // kMsgDestroy returns at once instead of recursing.
  d->destroying = true;
  // Owned windows go first, then the window hears of its end, then its children.
  std::vector<Window> owned;
  for (auto& [k, w] : Ws().windows) {
    if (w->owner == window && !w->destroying) owned.push_back(w->handle);
  }
  for (Window o : owned) DestroyTree(o);
  if (Ws().capture == window) Ws().capture = nullptr;
  SendMessage(window, kMsgDestroy, 0, 0);
  d = Find(window);
  if (!d) return;
  // A copy, since each child takes itself out of d->children as it goes.
  std::vector<Window> children = d->children;
  for (Window c : children) DestroyTree(c);
  DestroyOne(window);
}

// Removes one window whose owned windows and children have been dealt with: references to it in
// the shared state and its queued messages go before the map entry that owns the WindowData.
void DestroyOne(Window window) {
  WindowSystem& ws = Ws();
  WindowData* d = Find(window);
  if (!d) return;
  const bool wasActive = ws.active == window;
  OnWindowDestroyedForMenus(window);
  if (d->menu) DestroyWindowMenu(d->menu);
  RemoveFrom(SiblingList(*d), window);
  if (ws.capture == window) ws.capture = nullptr;
  if (ws.focus == window) ws.focus = nullptr;
  if (ws.mainWindow == window) ws.mainWindow = nullptr;
  std::erase_if(ws.queue, [&](const Message& m) { return m.window == window; });
  // Chosen while the map still has the window, because NextToActivate reads its owner from there.
  Window next = wasActive ? NextToActivate(window) : nullptr;
  // With no active window left, SetActiveWindow below sends no deactivation to the one being
  // removed.
  if (wasActive) ws.active = nullptr;
  ws.windows.erase(KeyOf(window));
  if (wasActive && next) SetActiveWindow(next);
}

// Frame of a size drag: the start frame with the dragged edges moved by (dx, dy).
Rect SizedFrame(Rect r, int edge, int dx, int dy) {
  // Example: kHitTopLeft with (5, -3) turns {100, 100, 300, 200} into {105, 97, 300, 200}.
  if (edge == kHitLeft || edge == kHitTopLeft || edge == kHitBottomLeft) r.left += dx;
  if (edge == kHitRight || edge == kHitTopRight || edge == kHitBottomRight) r.right += dx;
  if (edge == kHitTop || edge == kHitTopLeft || edge == kHitTopRight) r.top += dy;
  if (edge == kHitBottom || edge == kHitBottomLeft || edge == kHitBottomRight) r.bottom += dy;
  return r;
}

MinMaxInfo MinMaxOf(Window window) {
  EnsureDesktop();
  MinMaxInfo info;
  info.maxSize = {Ws().desktop.width, Ws().desktop.height};
  info.minTrackSize = {120, kCaptionHeight + 2 * kThickFrame + 8};
  info.maxTrackSize = {Ws().desktop.width + 2 * kThickFrame, Ws().desktop.height + 2 * kThickFrame};
  // The procedure may overwrite the defaults through the pointer, which is good only during the
  // call.
  SendMessage(window, kMsgGetMinMaxInfo, 0, reinterpret_cast<LParam>(&info));
  return info;
}

// Clamps a dragged frame to the size limits by moving the dragged edges.
Rect ClampSized(Rect r, int edge, const MinMaxInfo& m) {
  const bool leftMoves = edge == kHitLeft || edge == kHitTopLeft || edge == kHitBottomLeft;
  const bool topMoves = edge == kHitTop || edge == kHitTopLeft || edge == kHitTopRight;
  auto fix = [](int& lo, int& hi, bool loMoves, int minV, int maxV) {
    int size = hi - lo;
    // The upper bound is raised to minV when it is below it, as std::clamp requires ordered
    // bounds. Width 80 with a minimum of 120 grows to 120: if the left edge is dragged, left
    // moves, otherwise right does.
    int want = std::clamp(size, minV, std::max(minV, maxV));
    if (want == size) return;
    if (loMoves)
      lo = hi - want;
    else
      hi = lo + want;
  };
  fix(r.left, r.right, leftMoves, m.minTrackSize.x, m.maxTrackSize.x);
  fix(r.top, r.bottom, topMoves, m.minTrackSize.y, m.maxTrackSize.y);
  return r;
}

// The interactive move (press on the caption) and size (press on a sizing border): the window
// follows the mouse until the left button is released; Escape puts it back.
void TrackMoveOrSize(Window window, int edge, Point start) {
  WindowData* d = Find(window);
  if (!d) return;
  // Frames are worked out from the start and the total mouse travel, not from the last frame, so
  // clamping or a procedure's change in one step does not build up in the next.
  const Rect startFrame = d->frame;
  SetCapture(window);
  const bool northSouth = edge == kHitTop || edge == kHitBottom;
  const CursorShape before = northSouth ? SetCursor(SizeNorthSouthCursor()) : CursorShape{};
  const MinMaxInfo limits = edge ? MinMaxOf(window) : MinMaxInfo{};
  Message m;
  // A message the program must serve ends the drag as at the release.
  while (IsWindow(window) && NextLoopInput(&m) == LoopInput::kMessage) {
    if (m.kind == kMsgMouseMove || m.kind == kMsgNcMouseMove) {
      const int dx = m.point.x - start.x, dy = m.point.y - start.y;
      Rect r = edge ? SizedFrame(startFrame, edge, dx, dy) : startFrame.Offset(dx, dy);
      if (edge) {
        r = ClampSized(r, edge, limits);
        SendMessage(window, kMsgSizing, WParam(edge), reinterpret_cast<LParam>(&r));
      }
      SetWindowPos(window, nullptr, r.left, r.top, r.Width(), r.Height(),
                   kPosNoZOrder | kPosNoActivate);
    } else if (m.kind == kMsgLButtonUp || m.kind == kMsgNcLButtonUp) {
      break;
    } else if (m.kind == kMsgKeyDown && m.wParam == 27) {
      SetWindowPos(window, nullptr, startFrame.left, startFrame.top, startFrame.Width(),
                   startFrame.Height(), kPosNoZOrder | kPosNoActivate);
      break;
    }
  }
  // The capture is released only if still ours: a message served during the drag may have given it
  // to another window.
  if (GetCapture() == window) ReleaseCapture();
  if (northSouth) SetCursor(before);
}

void FillRegion(Surface& s, const Region& r, Pixel p) {
  for (const RegionSpan& span : r.Spans()) {
    if (span.y < 0 || span.y >= s.height) continue;
    const int x0 = std::max(span.x0, 0), x1 = std::min(span.x1, s.width);
    for (int x = x0; x < x1; ++x) s.At(x, span.y) = p;
  }
}

}  // namespace

WindowSystem& Ws() {
  static WindowSystem ws;
  if (ws.classes.empty()) {
    auto sb = std::make_unique<ClassData>();
    sb->cls.name = kScrollBarClass;
    sb->cls.procedure = &ScrollBarWindowProc;
    sb->cls.background = MakeColorRef(224, 224, 224);
    sb->builtIn = true;
    // Classes are held by pointer, so the raw cls pointers in windows stay good when the vector
    // grows.
    ws.classes.push_back(std::move(sb));
  }
  return ws;
}

void EnsureBuiltInClass(const char* name, WindowProc procedure) {
  for (auto& c : Ws().classes) {
    if (c->cls.name == name) return;
  }
  auto c = std::make_unique<ClassData>();
  c->cls.name = name;
  c->cls.procedure = procedure;
  c->cls.background = WindowClass::kNoBackground;
  c->builtIn = true;
  Ws().classes.push_back(std::move(c));
}

// Turns a handle into its data, or null for a null handle and for a window that has ended. The
// result is good until the window is erased from the map.
WindowData* Find(Window window) {
  if (!window) return nullptr;
  auto& map = Ws().windows;
  auto it = map.find(KeyOf(window));
  return it == map.end() ? nullptr : it->second.get();
}

bool IsTopLevel(const WindowData& w) {
  // A window with the child style but no parent counts as top-level too, so code that needs
  // d->parent can rely on it after this test.
  return !(w.style & kStyleChild) || !w.parent;
}

// Widths of the parts around the client area. A top-level style with thick frame, caption and menu
// gives top = kThickFrame + kCaptionHeight + kMenuBarHeight, while left and bottom are just
// kThickFrame. CaptionRect, MenuBarRect and OwnScrollBarRect lay their parts out in the same space
// and must change with it.
FrameInsets InsetsOf(unsigned style, bool hasMenu) {
  FrameInsets in;
  const int border = BorderOf(style);
  in.left = in.right = in.top = in.bottom = border;
  if (style & kStyleCaption) in.top += kCaptionHeight;
  if (hasMenu && !(style & kStyleChild)) in.top += kMenuBarHeight;
  if (style & kStyleVScroll) in.right += kScrollBarSize;
  if (style & kStyleHScroll) in.bottom += kScrollBarSize;
  return in;
}

Rect FrameFromClient(const Rect& c, unsigned style, bool hasMenu) {
  FrameInsets in = InsetsOf(style, hasMenu);
  return {c.left - in.left, c.top - in.top, c.right + in.right, c.bottom + in.bottom};
}

Rect ClientFromFrame(const Rect& f, unsigned style, bool hasMenu) {
  FrameInsets in = InsetsOf(style, hasMenu);
  Rect c{f.left + in.left, f.top + in.top, f.right - in.right, f.bottom - in.bottom};
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

// A child's frame is stored relative to its parent's client area, so this and ScreenClient call
// each other up the parent chain until a top-level window, whose frame is in screen coordinates.
Rect ScreenFrame(const WindowData& w) {
  if (!IsTopLevel(w)) {
    if (WindowData* p = Find(w.parent)) {
      Rect pc = ScreenClient(*p);
      return w.frame.Offset(pc.left, pc.top);
    }
  }
  return w.frame;
}

Rect ScreenClient(const WindowData& w) {
  return ClientFromFrame(ScreenFrame(w), w.style, w.hasMenu && IsTopLevel(w));
}

int BorderOf(unsigned style) {
  if (style & kStyleThickFrame) return kThickFrame;
  return (style & (kStyleBorder | kStyleCaption)) ? 1 : 0;
}

Rect CaptionRect(const WindowData& w) {
  if (!(w.style & kStyleCaption)) return {};
  Rect f = ScreenFrame(w);
  const int b = BorderOf(w.style);
  return {f.left + b, f.top + b, f.right - b, f.top + b + kCaptionHeight};
}

Rect MenuBarRect(const WindowData& w) {
  if (!w.hasMenu || !IsTopLevel(w)) return {};
  const Rect f = ScreenFrame(w);
  const int b = BorderOf(w.style);
  const int top = f.top + b + ((w.style & kStyleCaption) ? kCaptionHeight : 0);
  return {f.left + b, top, f.right - b, top + kMenuBarHeight};
}

bool HasCloseBox(const WindowData& w) {
  return (w.style & kStyleCaption) && !(w.cls->cls.style & kClassNoClose);
}

Rect CloseBoxRect(const WindowData& w) {
  if (!HasCloseBox(w)) return {};
  Rect c = CaptionRect(w);
  return {c.right - 18, c.top + 2, c.right - 2, c.top + 16};
}

Rect OwnScrollBarRect(const WindowData& w, bool vertical) {
  if (!(w.style & (vertical ? kStyleVScroll : kStyleHScroll))) return {};
  Rect c = ScreenClient(w);
  if (vertical) return {c.right, c.top, c.right + kScrollBarSize, c.bottom};
  return {c.left, c.bottom, c.right, c.bottom + kScrollBarSize};
}

bool CaptionActive(const WindowData& w) {
  if (!Ws().appActive) return false;
  Window a = Ws().active;
  // Up from the active window: with a dialog active, the window that owns it also shows an active
  // caption.
  for (Window x = a; x; x = Find(x) ? Find(x)->owner : nullptr) {
    if (x == w.handle) return true;
  }
  // An owned window of the active window (a menu, a box) keeps its owner's caption active.
  for (Window x = w.handle; x; x = Find(x) ? Find(x)->owner : nullptr) {
    if (x == a) return true;
  }
  return false;
}

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (!windowClass.procedure || windowClass.name.empty()) return false;
  for (auto& c : Ws().classes) {
    if (SameName(c->cls.name, windowClass.name)) return false;
  }
  auto c = std::make_unique<ClassData>();
  c->cls = windowClass;
  Ws().classes.push_back(std::move(c));
  return true;
}

Window CreateWindow(const WindowSpec& spec) {
  WindowSystem& ws = Ws();
  EnsureDesktop();
  const ClassData* cls = nullptr;
  for (auto& c : ws.classes) {
    if (SameName(c->cls.name, spec.className)) cls = c.get();
  }
  if (!cls) return nullptr;
  const bool child = spec.style & kStyleChild;
  if (child && !Find(spec.parent)) return nullptr;
  if (spec.owner && !Find(spec.owner)) return nullptr;

  auto d = std::make_unique<WindowData>();
  Window h = HandleOf(ws.nextHandle++);
  d->handle = h;
  d->cls = cls;
  d->procedure = cls->cls.procedure;
  d->style = spec.style;
  d->parent = child ? spec.parent : nullptr;
  // Ownership is kept between top-level windows: naming a child as owner makes its top-level
  // window the owner.
  d->owner = child ? nullptr : GetTopLevel(spec.owner);
  d->id = spec.id;
  d->text = spec.text;
  d->frame = spec.frame;
  d->hasMenu = spec.hasMenu && !child;
  d->topmost = !child && (spec.style & kStyleTopmost);
  d->enabled = !(spec.style & kStyleDisabled);
  d->serial = ws.nextSerial++;
  // Stays good after the move below, which hands over the pointer and leaves the object in place.
  WindowData& ref = *d;
  ws.windows[KeyOf(h)] = std::move(d);
  Rect client = ScreenClient(ref);
  ResizeSurface(ref, client.Width(), client.Height());
  PlaceInZOrder(ref, kInsertTop);
  // When the owner is topmost and the new window is not, the new one was placed behind its owner;
  // this pulls it in front and into the topmost band.
  if (!child) RaiseOwned(ref.owner ? ref.owner : h);
  // With no main window set, the first captioned, unowned top-level window of a class without a
  // leading '#' takes that role.
  if (!child && !ws.mainWindow && (spec.style & kStyleCaption) && !spec.owner &&
      cls->cls.name[0] != '#') {
    ws.mainWindow = h;
  }
  ref.update = Region::FromRect({0, 0, client.Width(), client.Height()});
  ref.erasePending = true;

  // The window is in the map and the z-order, with a surface, before its procedure first runs.
  // Each of these messages may end it, hence the checks in between.
  SendMessage(h, kMsgCreate, 0, 0);
  if (!IsWindow(h)) return nullptr;
  SendMessage(h, kMsgSize, 0, MakeLParam(client.Width(), client.Height()));
  if (!IsWindow(h)) return nullptr;
  SendMessage(h, kMsgMove, 0, LParamOf({ref.frame.left, ref.frame.top}));
  if (!IsWindow(h)) return nullptr;
  if (spec.style & kStyleVisible) ShowWindow(h, kShowNormal);
  return IsWindow(h) ? h : nullptr;
}

void DestroyWindow(Window window) {
  if (!Find(window)) return;
  DestroyTree(window);
}

bool IsWindow(Window window) {
  return Find(window) != nullptr;
}

std::intptr_t GetWindowWord(Window window) {
  WindowData* d = Find(window);
  return d ? d->word : 0;
}

void SetWindowWord(Window window, std::intptr_t value) {
  if (WindowData* d = Find(window)) d->word = value;
}

unsigned GetWindowStyle(Window window) {
  WindowData* d = Find(window);
  return d ? d->style : 0;
}

std::string GetWindowClassName(Window window) {
  WindowData* d = Find(window);
  return d ? d->cls->cls.name : std::string();
}

WindowProc GetWindowProcedure(Window window) {
  WindowData* d = Find(window);
  return d ? d->procedure : nullptr;
}

Window GetParent(Window window) {
  WindowData* d = Find(window);
  return d ? d->parent : nullptr;
}

Window GetOwner(Window window) {
  WindowData* d = Find(window);
  return d ? d->owner : nullptr;
}

int GetControlId(Window window) {
  WindowData* d = Find(window);
  return d ? d->id : 0;
}

Window GetTopLevel(Window window) {
  WindowData* d = Find(window);
  while (d && !IsTopLevel(*d)) d = Find(d->parent);
  return d ? d->handle : nullptr;
}

std::string GetWindowText(Window window) {
  WindowData* d = Find(window);
  return d ? d->text : std::string();
}

void SetWindowText(Window window, std::string_view text) {
  if (WindowData* d = Find(window)) {
    d->text = std::string(text);
  }
}

bool SetWindowPos(Window window, Window insertAfter, int x, int y, int width, int height,
                  unsigned flags) {
  WindowData* d = Find(window);
  if (!d) return false;
  // The proposed frame. kPosNoMove and kPosNoSize keep the old corner or size in it, and the
  // procedure may still change it in kMsgWindowPosChanging before it is applied.
  WindowPos pos{window, d->frame};
  if (!(flags & kPosNoMove)) pos.frame = pos.frame.Offset(x - pos.frame.left, y - pos.frame.top);
  if (!(flags & kPosNoSize)) {
    pos.frame.right = pos.frame.left + std::max(width, 0);
    pos.frame.bottom = pos.frame.top + std::max(height, 0);
  }
  SendMessage(window, kMsgWindowPosChanging, 0, reinterpret_cast<LParam>(&pos));
  d = Find(window);
  if (!d) return false;
  const Rect old = d->frame;
  const Rect oldClient = ScreenClient(*d);
  d->frame = pos.frame;
  const Rect client = ScreenClient(*d);
  // Client sizes are compared, since the surface covers the client area; a pure move keeps the
  // pixels and the update region.
  const bool sized = client.Width() != oldClient.Width() || client.Height() != oldClient.Height();
  const bool moved = d->frame.left != old.left || d->frame.top != old.top;
  if (sized) {
    ResizeSurface(*d, client.Width(), client.Height());
    d->update = Intersect(d->update, Region::FromRect({0, 0, client.Width(), client.Height()}));
    if (!(flags & kPosNoRedraw)) InvalidateRect(window, nullptr, true);
  }
  if (!(flags & kPosNoZOrder)) {
    PlaceInZOrder(*d, insertAfter);
    if (IsTopLevel(*d)) RaiseOwned(window);
  }
  if (flags & kPosShow) ShowWindow(window, kShowNoActivate);
  if (flags & kPosHide) ShowWindow(window, kShowHide);
  // Hiding sends activation messages, and a procedure may end its window on them.
  d = Find(window);
  if (!d) return true;
  if (!(flags & kPosNoActivate) && IsTopLevel(*d) && d->visible) SetActiveWindow(window);
  SendMessage(window, kMsgWindowPosChanged, 0, reinterpret_cast<LParam>(&pos));
  if (moved && IsWindow(window)) {
    // kMsgMove carries the client area's corner, on the screen for a top-level window and in the
    // parent's client area for a child: a child frame at (10, 20) with a 1-pixel border reports
    // (11, 21).
    Rect c = ScreenClient(*Find(window));
    Point p{c.left, c.top};
    if (WindowData* w = Find(window); w && !IsTopLevel(*w)) {
      p = {w->frame.left + (c.left - ScreenFrame(*w).left),
           w->frame.top + (c.top - ScreenFrame(*w).top)};
    }
    SendMessage(window, kMsgMove, 0, LParamOf(p));
  }
  if (sized && IsWindow(window)) {
    SendMessage(window, kMsgSize, 0, MakeLParam(client.Width(), client.Height()));
  }
  return true;
}

bool MoveWindow(Window window, const Rect& frame, bool repaint) {
  return SetWindowPos(window, nullptr, frame.left, frame.top, frame.Width(), frame.Height(),
                      kPosNoZOrder | kPosNoActivate | (repaint ? 0u : unsigned(kPosNoRedraw)));
}

void BringWindowToTop(Window window) {
  WindowData* d = Find(window);
  if (!d) return;
  PlaceInZOrder(*d, kInsertTop);
  if (IsTopLevel(*d)) RaiseOwned(window);
}

bool IsTopmost(Window window) {
  WindowData* d = Find(window);
  return d && d->topmost;
}

void KeepModalInFront(Window window) {
  WindowData* d = Find(window);
  if (!d || !IsTopLevel(*d) || !d->visible || d->destroying) return;
  // Walks the owner chain upward, so windows owned at a second remove count as well.
  auto ownedByIt = [window](Window w) {
    for (WindowData* o = Find(w); o && o->owner; o = Find(o->owner)) {
      if (o->owner == window) return true;
    }
    return false;
  };
  for (Window w : Ws().topLevel) {
    // Met before a foreign visible window: it is in front already and its topmost state is left
    // alone. Hidden windows and those it owns do not count as being in front.
    if (w == window) return;
    WindowData* other = Find(w);
    if (other && other->visible && !ownedByIt(w)) break;
  }
  SetWindowPos(window, kInsertTopmost, 0, 0, 0, 0, kPosNoMove | kPosNoSize | kPosNoActivate);
}

bool ShowWindow(Window window, ShowCommand command) {
  WindowData* d = Find(window);
  if (!d) return false;
  const bool was = d->visible;
  if (command == kShowHide) {
    if (!was) return false;
    d->visible = false;
    WindowSystem& ws = Ws();
    if (ws.capture == window) ws.capture = nullptr;
    if (ws.active == window) {
      Window next = NextToActivate(window);
      // Cleared before the messages go out, so SetActiveWindow(next) does not tell this window a
      // second time that it lost activation. `next` may be null, and then no window is active.
      ws.active = nullptr;
      if (ws.focus == window) ws.focus = nullptr;
      SendMessage(window, kMsgActivate, 0, reinterpret_cast<LParam>(next));
      if (next) SetActiveWindow(next);
    }
    return was;
  }
  d->visible = true;
  if (!d->everShown) {
    d->everShown = true;
    // The first showing makes the whole client area due for painting with an erase; later ones
    // rely on the pixels the surface kept.
    InvalidateRect(window, nullptr, true);
  }
  if (command == kShowNormal && IsTopLevel(*d) && d->enabled) {
    SetActiveWindow(window);
  }
  return was;
}

// Visible means that the window and its parents up to the top-level one are visible. A chain that
// breaks off gives false.
bool IsWindowVisible(Window window) {
  WindowData* d = Find(window);
  while (d) {
    if (!d->visible) return false;
    if (IsTopLevel(*d)) return true;
    d = Find(d->parent);
  }
  return false;
}

void EnableWindow(Window window, bool enable) {
  WindowData* d = Find(window);
  if (!d) return;
  d->enabled = enable;
  if (!enable && Ws().capture == window) Ws().capture = nullptr;
}

bool IsWindowEnabled(Window window) {
  WindowData* d = Find(window);
  return d && d->enabled;
}

std::vector<Window> TopLevelWindows() {
  return Ws().topLevel;
}

std::vector<Window> ChildWindows(Window parent) {
  WindowData* d = Find(parent);
  return d ? d->children : std::vector<Window>{};
}

Window SetActiveWindow(Window window) {
  WindowSystem& ws = Ws();
  Window top = GetTopLevel(window);
  Window old = ws.active;
  if (!top) return old;
  if (top == old) {
    // Already active: it is raised, but no activation message is sent.
    BringWindowToTop(top);
    return old;
  }
  // State changes before the messages, so both procedures already see the new active window.
  ws.active = top;
  ws.focus = top;
  if (old && Find(old)) SendMessage(old, kMsgActivate, 0, reinterpret_cast<LParam>(top));
  // The old window's procedure may have activated another window or ended this one; going on would
  // then undo its choice.
  if (ws.active != top || !Find(top)) return old;
  BringWindowToTop(top);
  SendMessage(top, kMsgActivate, 1, reinterpret_cast<LParam>(old));
  return old;
}

Window GetActiveWindow() {
  return Ws().active;
}

Window SetFocus(Window window) {
  Window old = Ws().focus;
  if (!window) {
    Ws().focus = nullptr;
    return old;
  }
  if (!Find(window)) return old;
  Window top = GetTopLevel(window);
  if (top != Ws().active) SetActiveWindow(top);
  // Set after the activation, which puts the focus on the top-level window itself.
  Ws().focus = window;
  return old;
}

Window GetFocus() {
  WindowSystem& ws = Ws();
  // A focus window that has ended, or a cleared focus, falls back to the active window.
  if (ws.focus && Find(ws.focus)) return ws.focus;
  return ws.active;
}

void SetMainWindow(Window window) {
  if (!window || Find(window)) Ws().mainWindow = window;
}

Window GetMainWindow() {
  return Ws().mainWindow;
}

Rect GetWindowRect(Window window) {
  WindowData* d = Find(window);
  return d ? ScreenFrame(*d) : Rect{};
}

Rect GetClientRect(Window window) {
  WindowData* d = Find(window);
  if (!d) return {};
  Rect c = ScreenClient(*d);
  return {0, 0, c.Width(), c.Height()};
}

Rect GetClientScreenRect(Window window) {
  WindowData* d = Find(window);
  return d ? ScreenClient(*d) : Rect{};
}

Point ClientToScreen(Window window, Point p) {
  Rect c = GetClientScreenRect(window);
  return {p.x + c.left, p.y + c.top};
}

Point ScreenToClient(Window window, Point p) {
  Rect c = GetClientScreenRect(window);
  return {p.x - c.left, p.y - c.top};
}

Rect GetWindowFrame(Window window) {
  WindowData* d = Find(window);
  return d ? d->frame : Rect{};
}

namespace {
// Goes down to the innermost visible child at p. A point on a window's own border or caption
// belongs to that window, and the first child in the list wins where children overlap.
Window DeepestAt(Window w, Point p) {
  WindowData* d = Find(w);
  if (!ScreenClient(*d).Contains(p)) return w;
  for (Window c : d->children) {
    WindowData* cd = Find(c);
    if (cd && cd->visible && ScreenFrame(*cd).Contains(p)) return DeepestAt(c, p);
  }
  return w;
}
}  // namespace

Window WindowFromPoint(Point screen) {
  for (Window w : Ws().topLevel) {
    WindowData* d = Find(w);
    if (d && d->visible && ScreenFrame(*d).Contains(screen)) return DeepestAt(w, screen);
  }
  return nullptr;
}

// Tests run from the inside out, and order matters where parts overlap: the close box lies in the
// caption and has to be asked before it.
int HitTestWindow(Window window, Point p) {
  WindowData* d = Find(window);
  if (!d) return kHitNowhere;
  const Rect f = ScreenFrame(*d);
  if (!f.Contains(p)) return kHitNowhere;
  if (ScreenClient(*d).Contains(p)) return kHitClient;
  if (OwnScrollBarRect(*d, true).Contains(p)) return kHitVScroll;
  if (OwnScrollBarRect(*d, false).Contains(p)) return kHitHScroll;
  if (MenuBarRect(*d).Contains(p)) return kHitMenu;
  if (CloseBoxRect(*d).Contains(p)) return kHitClose;
  if (CaptionRect(*d).Contains(p)) return kHitCaption;
  if (IsTopLevel(*d) && (d->style & kStyleThickFrame)) {
    // Corners reach 16 pixels along both edges: on the top border, 10 pixels from the left gives
    // kHitTopLeft and 20 pixels gives kHitTop.
    const int corner = 16;
    const bool left = p.x < f.left + kThickFrame, right = p.x >= f.right - kThickFrame;
    const bool top = p.y < f.top + kThickFrame, bottom = p.y >= f.bottom - kThickFrame;
    const bool nearLeft = p.x < f.left + corner, nearRight = p.x >= f.right - corner;
    const bool nearTop = p.y < f.top + corner, nearBottom = p.y >= f.bottom - corner;
    if ((top && nearLeft) || (left && nearTop)) return kHitTopLeft;
    if ((top && nearRight) || (right && nearTop)) return kHitTopRight;
    if ((bottom && nearLeft) || (left && nearBottom)) return kHitBottomLeft;
    if ((bottom && nearRight) || (right && nearBottom)) return kHitBottomRight;
    if (left) return kHitLeft;
    if (right) return kHitRight;
    if (top) return kHitTop;
    if (bottom) return kHitBottom;
  }
  if ((d->style & kStyleVScroll) && (d->style & kStyleHScroll)) {
    Rect c = ScreenClient(*d);
    if (Rect{c.right, c.bottom, c.right + kScrollBarSize, c.bottom + kScrollBarSize}.Contains(p)) {
      return kHitSizeBox;
    }
  }
  return kHitBorder;
}

Point GetWindowOrigin(Window window) {
  WindowData* d = Find(window);
  return d ? d->origin : Point{};
}

void SetWindowOrigin(Window window, Point origin) {
  if (WindowData* d = Find(window)) d->origin = origin;
}

Surface* GetWindowSurface(Window window) {
  WindowData* d = Find(window);
  if (!d) return nullptr;
  return &d->surface;
}

DrawContext GetWindowContext(Window window) {
  DrawContext dc(GetWindowSurface(window));
  dc.origin = GetWindowOrigin(window);
  return dc;
}

void InvalidateRegion(Window window, const Region& region, bool erase) {
  WindowData* d = Find(window);
  if (!d) return;
  // Cut to the surface, so the update region stays within the pixels that exist. A region wholly
  // outside changes nothing, not even erasePending.
  Region r = Intersect(region, Region::FromRect({0, 0, d->surface.width, d->surface.height}));
  if (r.Empty()) return;
  d->update = Union(d->update, r);
  if (erase) d->erasePending = true;
}

void InvalidateRect(Window window, const Rect* rect, bool erase) {
  WindowData* d = Find(window);
  if (!d) return;
  Rect r = rect ? *rect : Rect{0, 0, d->surface.width, d->surface.height};
  InvalidateRegion(window, Region::FromRect(r), erase);
}

void ValidateRegion(Window window, const Region& region) {
  WindowData* d = Find(window);
  if (!d) return;
  d->update = Subtract(d->update, region);
  if (d->update.Empty()) d->erasePending = false;
}

void ValidateRect(Window window, const Rect* rect) {
  WindowData* d = Find(window);
  if (!d) return;
  if (!rect) {
    d->update.SetEmpty();
    d->erasePending = false;
    return;
  }
  ValidateRegion(window, Region::FromRect(*rect));
}

bool GetUpdateRect(Window window, Rect* rect) {
  WindowData* d = Find(window);
  Rect r = d ? d->update.Bounds() : Rect{};
  if (rect) *rect = r;
  return !r.Empty();
}

Region GetUpdateRegion(Window window) {
  WindowData* d = Find(window);
  return d ? d->update : Region{};
}

void UpdateWindow(Window window) {
  WindowData* d = Find(window);
  if (d && !d->update.Empty()) SendMessage(window, kMsgPaint, 0, 0);
}

void BeginPaint(Window window, PaintInfo* info) {
  WindowData* d = Find(window);
  *info = PaintInfo{};
  if (!d) return;
  info->region = d->update;
  info->paint = d->update.Bounds();
  if (d->erasePending) {
    // Cleared before the message, so a nested BeginPaint does not erase again.
    d->erasePending = false;
    // A zero answer means the background was not erased, and info->erase tells the painter so.
    info->erase = SendMessage(window, kMsgEraseBackground, 0, 0) == 0;
  }
  // Emptied after the erase, because the default erase fills d->update. The window is looked up
  // again, as its procedure may have ended it.
  if ((d = Find(window))) d->update.SetEmpty();
}

void EndPaint(Window, const PaintInfo&) {}

Window SetCapture(Window window) {
  Window old = Ws().capture;
  // A null or ended window leaves the capture as it is; ReleaseCapture is the way to clear it.
  if (Find(window)) Ws().capture = window;
  return old;
}

void ReleaseCapture() {
  Ws().capture = nullptr;
}

Window GetCapture() {
  return Ws().capture;
}

LResult DefWindowProc(Window window, unsigned kind, WParam wParam, LParam lParam) {
  WindowData* d = Find(window);
  if (!d) return 0;
  switch (kind) {
    case kMsgClose:
      DestroyWindow(window);
      return 0;
    case kMsgEraseBackground: {
      if (d->cls->cls.background == WindowClass::kNoBackground) return 0;
      FillRegion(d->surface, d->update, ToPixel(d->cls->cls.background));
      return 1;
    }
    case kMsgPaint: {
      // Empties the update region though nothing is drawn; otherwise UpdateWindow would send the
      // paint message again on its next call.
      PaintInfo info;
      BeginPaint(window, &info);
      EndPaint(window, info);
      return 0;
    }
    case kMsgActivate:
      if (wParam && IsTopLevel(*d)) Ws().focus = window;
      return 0;
    case kMsgMouseWheel:
      // Passed up from child to parent until a procedure handles it or a top-level window is
      // reached.
      if (!IsTopLevel(*d)) return SendMessage(d->parent, kind, wParam, lParam);
      return 0;
    case kMsgNcLButtonDown: {
      const Point p = PointOf(lParam);
      const int hit = int(wParam);
      Window top = GetTopLevel(window);
      // A press on the frame activates the window before acting on the part hit, unless it is
      // disabled or of a '#' class.
      if (IsWindowEnabled(top) && top != GetActiveWindow() && Find(top)->cls->cls.name[0] != '#') {
        SetActiveWindow(top);
      }
      if (hit == kHitCaption) {
        // Sent as a command, not called directly, so a window's procedure can step in before the
        // move starts.
        SendMessage(window, kMsgSysCommand, kSysCommandMove, lParam);
      } else if (hit >= kHitLeft && hit <= kHitBottomRight) {
        // The edge rides in the low four bits: kMsgSysCommand masks them off with 0xFFF0 to get
        // the command and reads the edge back with 0xF. Hit codes for the edges must therefore
        // stay below 16.
        SendMessage(window, kMsgSysCommand, kSysCommandSize + WParam(hit), lParam);
      } else if (hit == kHitMenu) {
        SendMessage(window, kMsgSysCommand, kSysCommandMouseMenu, lParam);
      } else if (hit == kHitVScroll || hit == kHitHScroll) {
        TrackOwnScrollBar(window, hit == kHitVScroll, p);
      } else if (hit == kHitClose) {
        SendMessage(window, kMsgSysCommand, kSysCommandClose, lParam);
      }
      return 0;
    }
    case kMsgSysKeyDown:
      if (wParam == 121) {  // F10 opens the menu bar from the keyboard
        SendMessage(GetTopLevel(window), kMsgSysCommand, kSysCommandKeyMenu, 0);
      } else if (wParam == 115 && (lParam & kKeyAltDown)) {  // Alt+F4
        SendMessage(GetTopLevel(window), kMsgSysCommand, kSysCommandClose, 0);
      }
      return 0;
    case kMsgSysChar:
      SendMessage(GetTopLevel(window), kMsgSysCommand, kSysCommandKeyMenu, LParam(wParam));
      return 0;
    case kMsgSysCommand: {
      const WParam cmd = wParam & 0xFFF0;
      if (cmd == kSysCommandClose) {
        SendMessage(window, kMsgClose, 0, 0);
      } else if (cmd == kSysCommandMouseMenu) {
        int title = MenuTitleAt(window, PointOf(lParam));
        if (title >= 0) TrackMenuBar(window, title, false);
      } else if (cmd == kSysCommandKeyMenu) {
        // Without a character the first title is taken, and nothing happens if there is no menu; a
        // character with no match or no menu beeps.
        int title = lParam ? MenuTitleByMnemonic(window, int(lParam)) : 0;
        if (title >= 0 && d->menu) {
          TrackMenuBar(window, title, true);
        } else if (lParam) {
          CurrentBackend().Beep();
        }
      } else if (cmd == kSysCommandMove) {
        TrackMoveOrSize(window, 0, PointOf(lParam));
      } else if (cmd == kSysCommandSize) {
        TrackMoveOrSize(window, int(wParam & 0xF), PointOf(lParam));
      }
      return 0;
    }
    default:
      return 0;
  }
}

void ResetWindowSystem() {
  WindowSystem& ws = Ws();
  std::vector<Window> tops = ws.topLevel;
  for (Window w : tops) DestroyWindow(w);
  while (!ws.windows.empty()) DestroyWindow(ws.windows.begin()->second->handle);
  // Classes go after the windows, whose cls pointers refer to them. Built-in ones stay registered.
  std::erase_if(ws.classes, [](const std::unique_ptr<ClassData>& c) { return !c->builtIn; });
  ResetMenus();
  ResetCursorState();
  // Clearing comes after the windows are gone, since their procedures may queue messages or change
  // the focus as they end.
  ws.queue.clear();
  ws.raw.clear();
  ws.active = ws.focus = ws.capture = ws.mainWindow = nullptr;
  ws.appActive = true;
  ws.keys.fill(false);
  ws.leftDown = ws.rightDown = false;
  ws.cursor = {};
  ws.sysColorsSet = false;
  ws.overlay.Fill(0);
  ws.desktopReady = false;  // the next use takes the backend's size again
  ws.presentedOnce = false;
}

}  // namespace pf
