/*
 * Builds dialogs and items on a headless desktop and checks them in two ways: by the fields of the
 * resulting records, and by pixels read back after DrawMockDialog has painted the window. The
 * record tests cover how AddDialogItem spreads its arguments over an item, where windows are
 * placed, and how items are looked up and changed. The pixel tests need each item and the default
 * item set before the drawing call, because they read what that call painted. Dialogs are entered
 * in made_ for disposal at the end of a test, while detached items belong to no dialog and are
 * disposed of by the test itself.
 */
#include "toolbox/ui/dialogs.h"

#include <cstring>
#include <string>

#include "dialog_fixture.h"
#include "gamedata/preferences.h"
#include "platform/ui/desktop.h"
#include "platform/ui/png.h"
#include "shell/dialog_utilities.h"
#include "toolbox/colors.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

// Drops the top byte of a colour. The fixture's Pixel masks its result in the same way, so both
// sides of a comparison hold just the three colour bytes.
constexpr pf::ColorRef Rgb(pf::ColorRef c) {
  return c & 0xFFFFFF;
}

TEST_F(DialogTest, ItemCreationRules) {
  PortRecord* d = Make(DIALOG_TITLED, 300, 200);
  ShortRect rects[5] = {R(10, 30, 40, 50), R(1, 2, 3, 4), R(5, 6, 7, 8), R(9, 10, 11, 12),
                        R(13, 14, 15, 16)};
  // One row for each item kind, added in this order to the same dialog, so a row's place is also
  // the item's index: ITEM_PICTURE_FIXED is 10 and ITEM_CHECK_BOX is 12. The lookups after the
  // loop rely on this, and a new row belongs at the end.
  struct Case {
    int kind;
    int count;
    bool enabled;
    int clickSound;
    bool takesColour;  // the eighth argument is the text colour, else the value
    bool tracks;
  } cases[] = {
      {ITEM_PICTURE_BUTTON, 5, true, 3009, false, true},
      {ITEM_PICTURE_TEXT_BUTTON, 2, true, 3009, false, false},
      {ITEM_STATIC_TEXT, 1, false, 0, true, false},
      {ITEM_EDIT_TEXT, 1, true, 3009, true, false},
      {ITEM_LABEL, 1, false, 0, true, false},
      {ITEM_PICTURE, 2, false, 0, false, false},
      {ITEM_FRAME, 1, false, 0, false, false},
      {ITEM_BITMAP_RESOURCE, 1, false, 0, false, false},
      {ITEM_SUNKEN_FIELD, 1, true, 0, true, false},
      {ITEM_PICTURE_FIXED, 3, false, 0, true, true},
      {ITEM_PUSH_BUTTON, 3, true, 3009, false, true},
      {ITEM_CHECK_BOX, 1, true, 3009, true, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // All five rectangles are passed each time, and the count says how many of them the item may
    // read. The eighth argument is 1 throughout, so it turns up either in value or in textColor,
    // and the other one keeps its default.
    DialogItem* item = AddDialogItem(d, c.count, rects, "Text", 0, 0, 1, 1, c.kind, 5, 1, 12);
    EXPECT_EQ(item->index, ++index);
    EXPECT_EQ(item->enabled, c.enabled);
    EXPECT_EQ(item->clickSound, c.clickSound);
    EXPECT_EQ(item->tracksPress, c.tracks);
    EXPECT_EQ(item->value, c.takesColour ? 0 : 1);
    EXPECT_EQ(item->textColor, c.takesColour ? 1u : kItemTextColor);
    EXPECT_EQ(item->maxLength, 255);
    EXPECT_TRUE(RectsEqual(item->rect, rects[0]));
    // The second rectangle becomes the first picture slot. A check box is left out because its
    // slot 0 holds the fixed kCheckBoxCell whatever the caller passes.
    if (c.count >= 2 && c.kind != ITEM_CHECK_BOX) {
      EXPECT_TRUE(RectsEqual(item->slots[0], rects[1]));
    }
    if (c.count >= 5) {
      // The order is crossed: the third rectangle goes to slot 2 and the fourth to slot 1. Callers
      // have to list their rectangles in this order or the pictures are exchanged.
      EXPECT_TRUE(RectsEqual(item->slots[2], rects[2]));
      EXPECT_TRUE(RectsEqual(item->slots[1], rects[3]));
      EXPECT_TRUE(RectsEqual(item->slots[3], rects[4]));
    }
  }
  DialogItem* fixed = FindItemByIndex(d, 10);
  // For this kind the third rectangle is kept as a second place of the item and not as a picture
  // slot.
  EXPECT_TRUE(RectsEqual(fixed->secondRect, rects[2]));
  DialogItem* box = FindItemByIndex(d, 12);
  EXPECT_TRUE(RectsEqual(box->slots[0], kCheckBoxCell));
  // The item's rectangle is 10..40 by 30..50, so a check box's text starts 2 right of its right
  // edge and 3 above its bottom edge, at (42, 47). The picture text button below uses 4 and 2
  // instead, giving (44, 48).
  EXPECT_EQ(box->textPos.h, 42);
  EXPECT_EQ(box->textPos.v, 47);
  DialogItem* textButton = FindItemByIndex(d, 2);
  EXPECT_EQ(textButton->textPos.h, 44);
  EXPECT_EQ(textButton->textPos.v, 48);
  EXPECT_EQ(textButton->fontSize, 12);
  EXPECT_EQ(FindItemByIndex(d, 1)->fontSize, 0) << "picture buttons keep no font";
}

TEST_F(DialogTest, OverlongTextLeavesTheItemEmptyAndDetachedItemsStayOut) {
  PortRecord* d = Make(DIALOG_TITLED, 300, 200);
  // One character more than an item can hold. AddDialogItem then stores no text at all, whereas
  // SetItemText cuts a long text to 255; dropping the first character gives exactly 255, which is
  // kept whole.
  std::string longText(256, 'x');
  EXPECT_STREQ(Add(d, ITEM_LABEL, R(0, 0, 10, 10), longText.c_str())->text, "");
  EXPECT_EQ(Add(d, ITEM_LABEL, R(0, 0, 10, 10), longText.substr(1).c_str())->text,
            longText.substr(1));
  // While this global is set, a new item is not entered in the dialog: it gets index 0 and the
  // count stays at 2. It has to be cleared at once, or the items added next would be detached too.
  g_detachedItems = 1;
  DialogItem* detached = Add(d, ITEM_CHECK_CELL, R(0, 0, 10, 10));
  g_detachedItems = 0;
  EXPECT_EQ(detached->index, 0);
  EXPECT_EQ(d->itemCount, 2);
  // The dialog does not list this item, so disposing of the dialog would not reach it.
  DisposeDialogItem(detached);
}

TEST_F(DialogTest, DialogKindsMakeTheirItems) {
  PortRecord* closable = Make(DIALOG_CLOSABLE, 300, 200, "Closable");
  ASSERT_EQ(closable->itemCount, 3);
  EXPECT_EQ(FindItemByIndex(closable, 1)->kind, ITEM_CLOSE_BOX);
  EXPECT_TRUE(RectsEqual(FindItemByIndex(closable, 1)->rect, R(8, 5, 17, 14)));
  EXPECT_EQ(closable->defaultItem, FindItemByIndex(closable, 1));
  // The right close box mirrors the left one in the 300 pixels wide dialog: 300 - 17 = 283 and 300
  // - 8 = 292. The title bar spans the full width behind both.
  EXPECT_TRUE(RectsEqual(FindItemByIndex(closable, 2)->rect, R(283, 5, 292, 14)));
  DialogItem* title = FindItemByIndex(closable, 3);
  EXPECT_EQ(title->kind, ITEM_TITLE_BAR);
  EXPECT_STREQ(title->text, "Closable");
  EXPECT_TRUE(RectsEqual(title->rect, R(0, 0, 300, 18)));
  char windowTitle[256];
  GetPortTitle(closable, windowTitle);
  EXPECT_STREQ(windowTitle, "") << "the title item takes the title over";

  PortRecord* okCancel = Make(DIALOG_OK_CANCEL, 300, 200, "Choose");
  ASSERT_EQ(okCancel->itemCount, 3);
  // The first two items are OK and Cancel with ids 1 and 2, and OK is what Return chooses. The
  // title bar comes third here as well, so items a caller adds start at index 4.
  EXPECT_EQ(okCancel->defaultItem->id, 1);
  EXPECT_EQ(FindItemByIndex(okCancel, 2)->id, 2);
  EXPECT_EQ(FindItemByIndex(okCancel, 3)->kind, ITEM_TITLE_BAR);

  PortRecord* plain = Make(DIALOG_TITLED, 300, 200, "Plain");
  // A titled dialog has no title item: its frame draws the title, which therefore stays with the
  // window, unlike in the closable dialog above.
  EXPECT_EQ(plain->itemCount, 0);
  GetPortTitle(plain, windowTitle);
  EXPECT_STREQ(windowTitle, "Plain");
  EXPECT_EQ(plain->dialogKind, DIALOG_TITLED);
  EXPECT_EQ(plain->fontId, 0);
  EXPECT_EQ(plain->fontSize, 12);
  EXPECT_EQ(plain->fontStyle, 1);
}

TEST_F(DialogTest, NewDialogIsCentredWithoutAPosition) {
  // Called directly and not through Make, which would pass a position and show the window. The
  // dialog has to be entered in made_ by hand so that TearDown disposes of it.
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, 200, 100, "", nullptr);
  made_.push_back(d);
  pf::Rect client = pf::GetClientScreenRect(d->window);
  // On the 1024 x 768 screen this is 412 + 1 = 413 across and 334 + 1 = 335 down. The added pixel
  // is the frame: the outer window is placed first, and its client area starts one pixel inside.
  EXPECT_EQ(client.left, (1024 - 200) / 2 + 1);
  EXPECT_EQ(client.top, (768 - 100) / 2 + 1);
  EXPECT_EQ(client.Width(), 200);
  EXPECT_FALSE(pf::IsWindowVisible(d->window)) << "not shown";
}

// A kept place (from an earlier window or run) never hides part of a window: the window is moved
// just enough to lie wholly on the 1024 x 768 screen, and one larger than the screen keeps its
// title bar on it. Its frame is one pixel round its 236 x 204 client area.
TEST_F(DialogTest, AWindowAtAKeptPlaceLiesWhollyOnTheScreen) {
  // The frame is two pixels larger each way than the client area, so 236 x 204 becomes 238 x 206.
  // The furthest place is then 1024 - 238 = 786 across and 768 - 206 = 562 down. At a height of
  // 900 the frame needs 902 and cannot fit, so its top goes to 0 and the bottom hangs over.
  struct Case {
    const char* place;
    int h, v, width, height;
    pf::Rect frame;
  } cases[] = {
      {"inside: kept as it is", 300, 200, 236, 204, {300, 200, 538, 406}},
      {"at the bottom edge", 300, 700, 236, 204, {300, 562, 538, 768}},
      {"at the right edge", 950, 200, 236, 204, {786, 200, 1024, 406}},
      {"off the left edge", -120, 200, 236, 204, {0, 200, 238, 406}},
      {"above the top edge", 300, -40, 236, 204, {300, 0, 538, 206}},
      {"past the bottom-right corner", 2000, 2000, 236, 204, {786, 562, 1024, 768}},
      {"taller than the screen", 300, 100, 236, 900, {300, 0, 538, 902}},
      {"wider and taller, from the bottom-right", 900, 700, 1100, 900, {0, 0, 1102, 902}},
  };
  for (const Case& c : cases) {
    // The table gives the horizontal value first, but a PackedPoint stores the vertical one first,
    // hence the exchange.
    PackedPoint at = {std::int16_t(c.v), std::int16_t(c.h)};
    PortRecord* d = NewMockDialog(DIALOG_TITLED, c.width, c.height, "Orders", &at);
    ASSERT_NE(d, nullptr) << c.place;
    made_.push_back(d);
    const pf::Rect frame = pf::GetWindowRect(d->window);
    EXPECT_EQ(frame, c.frame) << c.place << ": " << frame.left << ", " << frame.top << ", "
                              << frame.right << ", " << frame.bottom;
    // A window that does not fit is moved but keeps the size asked for.
    EXPECT_EQ(pf::GetClientRect(d->window).Height(), c.height) << c.place << ": not resized";
  }
}

TEST_F(DialogTest, ItemAccess) {
  PortRecord* d = Make(DIALOG_TITLED, 300, 200);
  // Two items share id 7 on purpose: a lookup by id finds the first, and the second can be reached
  // just by its index.
  Add(d, ITEM_PUSH_BUTTON, R(10, 30, 60, 50), "One", 7);
  Add(d, ITEM_EDIT_TEXT, R(10, 60, 60, 80), "42", 7);
  Add(d, ITEM_HOT_AREA, R(10, 90, 60, 110), "", 9);
  std::int32_t id = -1;
  // The return value is an error flag: 0 when the index exists, 1 when it does not. On failure the
  // id is set to 0 and does not keep its old value of 9.
  EXPECT_EQ(GetItemIdByIndex(d, 3, &id), 0);
  EXPECT_EQ(id, 9);
  EXPECT_EQ(GetItemIdByIndex(d, 4, &id), 1);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(FindDialogItem(d, 7)->index, 1) << "the first item with the id";
  // An id of 0 makes the call use the index, here item 2. The number is read from and written back
  // to the item's text, and an unknown id such as 99 reads as 0.
  EXPECT_EQ(GetItemNumber(d, 0, 2), 42);
  SetItemNumber(d, 0, 2, -17);
  EXPECT_EQ(GetItemNumber(d, 0, 2), -17);
  EXPECT_EQ(GetItemNumber(d, 99, 0), 0);

  ToggleDialogItem(d, 9);
  EXPECT_EQ(TestItemValue(d, 9, 0, 1), 1);
  ToggleDialogItem(d, 9);
  EXPECT_EQ(GetItemValue(d, 0, 3), 0);

  // An unchanged value invalidates nothing.
  pf::ValidateRect(d->window, nullptr);
  // Both toggles have brought the value back to 0, so this sets what is already there. The window
  // was validated just before, so any update area found now would come from this call.
  SetItemValue(d, 9, 0, 0);
  EXPECT_FALSE(pf::GetUpdateRect(d->window, nullptr));
  SetItemValue(d, 9, 0, 1);
  EXPECT_TRUE(pf::GetUpdateRect(d->window, nullptr));

  DialogItem* at = nullptr;
  // The point is vertical first: row 100, column 20, inside the hot area at 10..60 by 90..110. The
  // result is 1 when an item was found, and the item itself comes back through the last argument.
  EXPECT_EQ(FindItemAtPoint({100, 20}, d, &at), 1);
  EXPECT_EQ(at->index, 3);
  HideDialogItem(d, 9, 0);
  EXPECT_EQ(FindItemAtPoint({100, 20}, d, &at), 0) << "hidden items are disabled";
  ShowDialogItem(d, 9, 0);
  EXPECT_EQ(FindItemAtPoint({100, 20}, d, &at), 1);
}

TEST_F(DialogTest, SetItemTextNeverWritesPastTheText) {
  PortRecord* d = Make(DIALOG_TITLED, 300, 200);
  Add(d, ITEM_LABEL, R(10, 30, 60, 50), "", 3);
  std::string longText(400, 'y');
  SetItemText(d, 3, 0, longText.c_str());
  DialogItem* item = FindDialogItem(d, 3);
  // A text of 400 characters is cut to 255 by both setters, which leaves room for the terminator
  // in a 256 byte text.
  EXPECT_EQ(std::strlen(item->text), 255u);
  SetItemTextById(d, 3, 0, 0, 0, longText.c_str());
  EXPECT_EQ(std::strlen(item->text), 255u);
  SetItemText(d, 3, 0, nullptr);
  EXPECT_EQ(std::strlen(item->text), 255u) << "null keeps the text";
  // Without a text the string comes from the resources, by list id and entry number.
  SetItemTextById(d, 3, 0, 6570, 1, nullptr);
  EXPECT_STREQ(item->text, "Blue");
  std::int16_t language = g_language;
  // With this language 6070 becomes 6070 + 500 = 6570, the very list asked for directly above:
  // entry 1 is "Blue" and entry 3 is "Red". The old value is put back straight after the call
  // because other tests share it.
  g_language = 2;  // French texts lie 500 further on
  SetItemTextById(d, 3, 0, 6070, 3, nullptr);
  g_language = language;
  EXPECT_STREQ(item->text, "Red");
}

TEST_F(DialogTest, DimmingMovesPicturesToTheirDimmedCopies) {
  PortRecord* d = Make(DIALOG_TITLED, 300, 200);
  ShortRect rects[3] = {R(10, 30, 27, 47), R(381, 225, 398, 242), R(381, 241, 398, 258)};
  AddDialogItem(d, 3, rects, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, 4, 0, 0);
  DimDialogItem(d, 4, 0);
  // The second call must find the item already dimmed. Moving the pictures again would take their
  // top from 259 to 293, past the dimmed copies.
  DimDialogItem(d, 4, 0);  // only once
  DialogItem* item = FindDialogItem(d, 4);
  // The dimmed copies lie 34 rows lower on the sheet: 225 + 34 = 259 and 241 + 34 = 275. With
  // three rectangles slot 1 was never filled, and it has to stay zero instead of being shifted
  // into a rectangle that looks valid.
  EXPECT_TRUE(RectsEqual(item->slots[0], R(381, 259, 398, 276)));
  EXPECT_TRUE(RectsEqual(item->slots[2], R(381, 275, 398, 292)));
  EXPECT_TRUE(IsZeroRect(item->slots[1]));
  EXPECT_EQ(item->enabled, 0);
}

TEST_F(DialogTest, FrameGeometry) {
  PortRecord* bordered = Make(DIALOG_BORDERED, 200, 100);
  DrawMockDialog(bordered, 0);
  // The dialog is 200 x 100, so its last column is 199 and its last row 99. From the left the
  // bevel runs light at 0, grey at 1 and dark at 3; from the right it is dark at 199, grey at 198
  // and light at 196. The light and dark sides are thus exchanged between the outer and the inner
  // ring.
  struct Probe {
    int x, y;
    pf::ColorRef color;
  } bevel[] = {
      {0, 0, g_grayBB},    {5, 0, g_grayBB},    {0, 50, g_grayBB},   {1, 1, g_gray77},
      {199, 50, g_gray11}, {50, 99, g_gray11},  {198, 50, g_gray77}, {3, 3, g_gray11},
      {50, 3, g_gray11},   {196, 50, g_grayBB}, {50, 96, g_grayBB},  {50, 50, g_dialogGreen},
  };
  for (const Probe& p : bevel) {
    EXPECT_EQ(Pixel(bordered, p.x, p.y), Rgb(p.color)) << p.x << "," << p.y;
  }

  PortRecord* titled = Make(DIALOG_TITLED, 200, 100, "T");
  ShortRect rects[3] = {R(100, 60, 160, 80)};
  // The default item has to be set before the dialog is drawn, since its red frame is painted in
  // that call.
  titled->defaultItem =
      AddDialogItem(titled, 3, rects, "OK", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 1, 0, 10);
  DrawMockDialog(titled, 0);
  EXPECT_EQ(Pixel(titled, 50, 18), Rgb(g_gray33)) << "the title band's lower edge";
  EXPECT_EQ(Pixel(titled, 50, 96), Rgb(g_grayAA));
  // The default item's red frame: two pixels just outside the button.
  EXPECT_EQ(Pixel(titled, 98, 70), Rgb(g_red));
  EXPECT_EQ(Pixel(titled, 99, 70), Rgb(g_red));
  EXPECT_EQ(Pixel(titled, 97, 70), Rgb(g_dialogGreen));
  EXPECT_EQ(Pixel(titled, 100, 70), Rgb(g_gray11)) << "the button's frame";
  EXPECT_EQ(Pixel(titled, 101, 70), Rgb(g_grayEE));
  EXPECT_EQ(Pixel(titled, 158, 70), Rgb(g_gray55));
  EXPECT_EQ(Pixel(titled, 104, 63), Rgb(g_grayC0));
}

TEST_F(DialogTest, PanelledDialogHasItsPanel) {
  PortRecord* d = Make(DIALOG_PANELLED, 200, 100, "P");
  DrawMockDialog(d, 0);
  // One point for each area: the panel's own colour in the middle, the dark line at column 2, and
  // the plain dialog green up in the title band, which the panel must not cover.
  EXPECT_EQ(Pixel(d, 50, 50), Rgb(g_lightYellow));
  EXPECT_EQ(Pixel(d, 2, 50), Rgb(g_gray55));
  EXPECT_EQ(Pixel(d, 50, 10), Rgb(g_dialogGreen));
  // The title band is separated as in every titled dialog: dark on top and left, light on
  // bottom and right of the area below it.
  const struct {
    int x, y;
    pf::ColorRef color;
  } separation[] = {{50, 18, g_gray33}, {3, 50, g_gray33}, {50, 96, g_grayAA}, {196, 50, g_grayAA}};
  for (const auto& p : separation) {
    EXPECT_EQ(Pixel(d, p.x, p.y), Rgb(p.color)) << p.x << "," << p.y;
  }
}

TEST_F(DialogTest, MaskedFieldShowsNoText) {
  PortRecord* d = Make(DIALOG_BORDERED, 200, 100);
  // Both fields have the same text, size and colours and differ just in the mask, so a difference
  // between pixels at the same offset comes from what is drawn for the text.
  DialogItem* plain = Add(d, ITEM_EDIT_TEXT, R(10, 10, 110, 30), "secret", 1, 0);
  DialogItem* masked = Add(d, ITEM_EDIT_TEXT, R(10, 50, 110, 70), "secret", 2, 0);
  masked->masked = 1;
  DrawMockDialog(d, 0);
  int differing = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 100; ++x) {
      // The comparison counts as 1 when the two pixels differ. More than 10 of the 2000 must do
      // so, which asks for a visibly different text without fixing the shape of any letter.
      differing += Pixel(d, plain->rect.left + x, plain->rect.top + y) !=
                   Pixel(d, masked->rect.left + x, masked->rect.top + y);
    }
  }
  EXPECT_GT(differing, 10);
}

// Every item kind in one dialog with a list beside it.
TEST_F(DialogTest, Showcase) {
  PackedPoint at = {60, 40};
  // Made without the fixture's Make because it has its own place and is shown only after all its
  // items exist.
  PortRecord* d = NewMockDialog(DIALOG_CLOSABLE, 560, 330, "Every Item Kind", &at);
  made_.push_back(d);
  pf::ColorRef black = g_black;
  // Pictures: a round button, its dimmed copy, a colour check button on and off.
  ShortRect round[3] = {R(20, 32, 37, 49), R(381, 225, 398, 242), R(381, 241, 398, 258)};
  AddDialogItem(d, 3, round, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, 101, 0, 0);
  // A label with an empty rectangle is placed by textPos alone, again with the vertical value
  // first: row 45, column 42.
  Add(d, ITEM_LABEL, R(0, 0, 0, 0), "Picture button", 0, g_lightYellow)->textPos = {45, 42};
  ShortRect dim[3] = {R(130, 32, 147, 49), R(381, 225, 398, 242), R(381, 241, 398, 258)};
  AddDialogItem(d, 3, dim, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, 102, 0, 0);
  // Uses the same sheet rectangles as the first button, so the two pictures show the normal and
  // the dimmed copy side by side.
  DimDialogItem(d, 102, 0);
  Add(d, ITEM_LABEL, R(0, 0, 0, 0), "Dimmed", 0, g_lightYellow)->textPos = {45, 152};
  ShortRect colour[5] = {R(20, 58, 38, 72), R(344, 225, 362, 239), R(325, 238, 343, 252),
                         R(325, 225, 343, 239), R(344, 238, 362, 252)};
  // The eighth argument is the value for this kind, so Blue is drawn switched on and Red, with 0,
  // switched off. A check box takes a colour in that place, which is why the checked one below is
  // set afterwards with SetItemValue.
  AddDialogItem(d, 5, colour, "Blue", 0, 0, 1, 1, ITEM_PICTURE_TEXT_BUTTON, 103, 0, 10);
  colour[0] = R(130, 58, 148, 72);
  AddDialogItem(d, 5, colour, "Red", 0, 0, 1, 0, ITEM_PICTURE_TEXT_BUTTON, 104, 0, 10);
  // Check boxes, off and on.
  ShortRect check[4] = {R(20, 82, 35, 97), {}, {}, R(76, 273, 91, 288)};
  AddDialogItem(d, 4, check, "Check box", 0, 0, 1, g_lightYellow, ITEM_CHECK_BOX, 105, 0, 10);
  check[0] = R(130, 82, 145, 97);
  AddDialogItem(d, 4, check, "Checked", 0, 0, 1, g_lightYellow, ITEM_CHECK_BOX, 106, 0, 10);
  SetItemValue(d, 106, 0, 1);
  // Texts.
  Add(d, ITEM_STATIC_TEXT, R(20, 106, 250, 138),
      "Static text wraps inside its rectangle on the dialog green, as every notice does.", 0,
      g_lightYellow);
  Add(d, ITEM_SUNKEN_FIELD, R(20, 144, 250, 160), "Sunken field", 107, black);
  DialogItem* edit = Add(d, ITEM_EDIT_TEXT, R(20, 168, 130, 186), "Edit field", 108, black);
  Add(d, ITEM_EDIT_TEXT, R(140, 168, 250, 186), "Focused", 109, black);
  // Focus is given before the drawing, so that the picture shows a focused field beside an
  // unfocused one.
  FocusDialogItem(d, 109, 0);
  DialogItem* secret = Add(d, ITEM_EDIT_TEXT, R(20, 192, 130, 210), "password", 110, black);
  secret->masked = 1;
  (void)edit;
  // Picture with fixed text, swatches, separator, frame.
  ShortRect fixed[3] = {R(140, 192, 250, 210), R(60, 273, 75, 288), R(140, 194, 155, 209)};
  AddDialogItem(d, 3, fixed, "Fixed picture", 160, 205, 1, g_lightYellow, ITEM_PICTURE_FIXED, 0, 0,
                10);
  DialogItem* swatchOn = Add(d, ITEM_SWATCH, R(20, 218, 29, 232), "Swatch on", 111);
  swatchOn->backColor = g_paleGreen;
  swatchOn->textColor = g_black;
  Add(d, ITEM_SWATCH, R(130, 218, 139, 232), "Swatch off", 112);
  Add(d, ITEM_SEPARATOR, R(20, 242, 250, 244), "", 0);
  Add(d, ITEM_FRAME, R(20, 250, 250, 280), "", 0);
  Add(d, ITEM_LABEL, R(0, 0, 0, 0), "Label inside a frame", 0, g_lightYellow)->textPos = {270, 30};
  // Buttons.
  Add(d, ITEM_FLAT_BUTTON, R(20, 292, 110, 314), "Flat", 113);
  // These three have empty rectangles and add nothing visible; they are here so that drawing a
  // dialog meets these kinds too.
  Add(d, ITEM_PLAIN_AREA, R(0, 0, 0, 0), "", 0);
  Add(d, ITEM_HOT_AREA, R(0, 0, 0, 0), "", 0);
  Add(d, ITEM_BITMAP_RESOURCE, R(0, 0, 0, 0), "", 0);
  ShortRect ok[3] = {R(490, 292, 540, 314)};
  d->defaultItem = AddDialogItem(d, 3, ok, "OK", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 1, 0, 10);
  ShortRect cancel[3] = {R(420, 292, 480, 314)};
  AddDialogItem(d, 3, cancel, "Cancel", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 2, 0, 10);
  // The list beside them, with a selected row, separators and check cells.
  DialogItem* listItem = Add(d, ITEM_LIST, R(280, 30, 540, 280), "", 202);
  // Adding an ITEM_LIST item also creates its list, which is filled below through this pointer.
  ScrollingList* list = listItem->list;
  std::vector<DialogItem*> cells;
  const char* names[] = {"1st Tank Company",   "2nd Tank Company",    "Recon Platoon",
                         "Mortar Section",     "Engineer Squad",      "Air Defence Battery",
                         "Supply Column",      "Headquarters",        "3rd Rifle Company",
                         "Anti-Tank Platoon",  "Medical Team",        "Bridging Unit",
                         "Signals Detachment", "Artillery Battalion", "Helicopter Flight",
                         "Reserve Company",    "Scout Section",       "Transport Group",
                         "Observation Post",   "Field Workshop",      "Military Police"};
  for (int i = 0; i < 21; ++i) {
    // Every fourth row gets a check cell, which makes six: rows 0, 4, 8, 12, 16 and 20. Those
    // divisible by 8 show "On" in green, the others are blank and black.
    if (i % 4 == 0) {
      // The cell belongs to a list row and must not become an item of the dialog, hence the
      // detached mode around its creation.
      g_detachedItems = 1;
      DialogItem* cell = Add(d, ITEM_CHECK_CELL, R(470, 0, 480, 12), i % 8 ? "" : "On", 0);
      cell->backColor = i % 8 ? g_black : g_paleGreen;
      cell->textColor = g_black;
      g_detachedItems = 0;
      cells.push_back(cell);
      // SetListRow has no argument for cells; they are handed over through this global. It is
      // emptied right after the call, or the next three rows would get the same cell.
      g_nextRowCells.count = 1;
      g_nextRowCells.cells[0] = cell;
    }
    ListRow* row = SetListRow(names[i], i, list, nullptr, i, i == 3 ? g_blue : 0);
    g_nextRowCells = {};
    if (i == 7) row->separatorOffset = 2;
  }
  // At 14 pixels a row the 21 rows need 294, more than the 250 of the list's rectangle, so part of
  // the list has to be scrolled to.
  SetListScrollRange(list, 21);
  SetListSelection(1, 2, list);
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);
  pf::ValidateRect(d->window, nullptr);

  std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/dialogs.png";
  std::string error;
  ASSERT_TRUE(script().Screenshot(path, &error)) << error;
  // Rows count from 0, so row 2 starts below two others: 30 for the list's top, 3 for its inset,
  // 28 for the two rows and 5 into the row itself, which is y = 66.
  EXPECT_EQ(Pixel(d, 300, 30 + 3 + 2 * 14 + 5), Rgb(g_red)) << "the selected row";
  // The cells are in no dialog's item list and are disposed of here, once the drawing and the
  // pixel check no longer need them.
  for (DialogItem* cell : cells) DisposeDialogItem(cell);
}

}  // namespace
