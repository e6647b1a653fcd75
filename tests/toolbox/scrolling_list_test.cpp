#include "toolbox/ui/scrolling_list.h"

#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "shell/dialog_utilities.h"
#include "platform/ui/desktop.h"
#include "tests/platform/rest_probe.h"
#include "toolbox/colors.h"

namespace {

// A dialog with a list item (index 1, id 202) of ten visible rows; its rows' area is
// (13, 33)-(192, 173) and the scroll bar lies at x 192..207.
class ListTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    d_ = Make(DIALOG_TITLED, 300, 220, "List");
    item_ = Add(d_, ITEM_LIST, R(10, 30, 210, 176), "", 202);
    list_ = item_->list;
    ASSERT_NE(list_, nullptr);
  }
  void Fill(int rows) {
    for (int i = 0; i < rows; ++i) {
      SetListRow(("Row " + std::to_string(i)).c_str(), i, list_, nullptr, i, 0);
    }
    SetListScrollRange(list_, rows);
    DrawMockDialog(d_, 0);
  }
  // The middle of a visible row's band.
  void ClickRow(int row, pf::MouseButton b = pf::MouseButton::kLeft) {
    Click(d_, 60, list_->rect.top + (row - list_->firstVisible) * 14 + 7, b);
  }
  PortRecord* d_ = nullptr;
  DialogItem* item_ = nullptr;
  ScrollingList* list_ = nullptr;
};

TEST_F(ListTest, Geometry) {
  Fill(3);
  EXPECT_TRUE(RectsEqual(list_->rect, R(13, 33, 192, 173)));
  EXPECT_EQ(ListRowsPerPage(list_), 10);
  ASSERT_NE(list_->scrollBar, nullptr);
  EXPECT_TRUE(RectsEqual(list_->scrollBar->upArrow, R(192, 33, 207, 48)));
  EXPECT_TRUE(RectsEqual(list_->scrollBar->downArrow, R(192, 158, 207, 173)));
  // Three rows on a page of ten: the range counts as 1 and the thumb stays at the top.
  list_->scrollBar->position = 0;
  DrawScrollingList(0, list_);
  EXPECT_EQ(list_->scrollBar->thumb.top, 48);
  EXPECT_EQ(Pixel(d_, 150, 33 + 7), g_lightYellow & 0xFFFFFF);
}

TEST_F(ListTest, ClicksAndDoubleClicksByTiming) {
  struct Case {
    const char* what;
    int gapMs;
    Hit second;
    int selectedAfter;  // row + 1
  } cases[] = {
      {"200 ms apart: a double click", 200, {1, HIT_LIST_DOUBLE_CLICK}, 3},
      {"300 ms apart: the second click deselects", 300, {1, 202}, 0},
  };
  Fill(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list_->selected = 0;
    list_->lastClickRow = -99;
    ClickRow(2);
    EXPECT_EQ(Next(d_), (Hit{1, 202}));
    EXPECT_EQ(list_->selected, 3);
    script().Wait(c.gapMs);
    ClickRow(2);
    EXPECT_EQ(Next(d_), c.second);
    EXPECT_EQ(list_->selected, c.selectedAfter);
  }
  EXPECT_EQ(GetListLastClick(list_), 2);
}

TEST_F(ListTest, ControlClickKeepsTheSelection) {
  Fill(30);
  ClickRow(4);
  Next(d_);
  script().Wait(1000);
  ClickRow(4, pf::MouseButton::kRight);
  EXPECT_EQ(Next(d_), (Hit{HIT_CONTROL_CLICK, HIT_CONTROL_CLICK}));
  EXPECT_EQ(g_lastHitItem, item_);
  EXPECT_EQ(list_->selected, 5);
}

TEST_F(ListTest, ClickBelowTheLastRowSelectsNothing) {
  Fill(3);
  ClickRow(6);
  Next(d_);
  EXPECT_EQ(list_->selected, 0);
}

TEST_F(ListTest, DisabledClicksAreIgnored) {
  Fill(5);
  list_->clickEnabled = 0;
  ClickRow(1);
  Next(d_);
  EXPECT_EQ(list_->selected, 0);
}

TEST_F(ListTest, ScrollListClamps) {
  Fill(30);
  ScrollList(0, -5, list_);
  EXPECT_EQ(list_->firstVisible, 0);
  ScrollList(0, 15, list_);
  EXPECT_EQ(list_->firstVisible, 15);
  ScrollList(0, 50, list_);
  EXPECT_EQ(list_->firstVisible, 20);
  EXPECT_EQ(list_->lastVisible, 30);
  EXPECT_EQ(list_->scrollBar->position, 20);
}

// New contents start at the top: the rows, the thumb and the selection all begin again, and the
// bar looks as it does on a list that was never scrolled.
TEST_F(ListTest, AnEmptiedListStartsAgainAtTheTopWithItsThumb) {
  const auto bar = [this] {
    std::vector<pf::ColorRef> pixels;
    DrawMockDialog(d_, 0);
    for (int y = 33; y < 173; ++y)
      for (int x = 192; x < 207; ++x) pixels.push_back(Pixel(d_, x, y));
    return pixels;
  };
  Fill(3);
  const std::vector<pf::ColorRef> fresh = bar();
  EmptyScrollingList(list_);
  Fill(30);
  ScrollList(1, 20, list_);
  ClickRow(25);
  Next(d_);
  ASSERT_EQ(list_->firstVisible, 20);
  ASSERT_NE(bar(), fresh);  // the thumb stands at the bottom
  EmptyScrollingList(list_);
  EXPECT_EQ(ListRowCount(list_), 0);
  EXPECT_EQ(list_->firstRow, nullptr);
  Fill(3);
  EXPECT_EQ(list_->firstVisible, 0);
  EXPECT_EQ(list_->lastVisible, 10);
  EXPECT_EQ(list_->scrollBar->position, 0);
  EXPECT_EQ(list_->scrollBar->maximum, 3);
  EXPECT_EQ(list_->selected, 0);
  EXPECT_EQ(list_->lastClickRow, -99);
  EXPECT_EQ(list_->lastClickColumn, -99);
  EXPECT_EQ(bar(), fresh);
  EXPECT_EQ(Pixel(d_, 60, 33 + 7), g_lightYellow & 0xFFFFFF);  // row 0 drawn, not selected
}

TEST_F(ListTest, ArrowKeysMoveTheSelection) {
  Fill(12);
  struct Case {
    int startSelected;  // row + 1
    int key;
    int selected;
    int firstVisible;
    bool sound;
  } cases[] = {
      {0, KEY_DOWN_ARROW, 2, 0, false},  // no selection counts as row 0
      {4, KEY_DOWN_ARROW, 5, 0, false},
      {10, KEY_DOWN_ARROW, 11, 1, false},  // the row below the page scrolls in
      {12, KEY_DOWN_ARROW, 12, 0, true},   // at the last row
      {1, KEY_UP_ARROW, 1, 0, true},
      {6, KEY_UP_ARROW, 5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startSelected);
    audio_->Clear();
    ScrollList(1, -100, list_);
    list_->selected = std::int16_t(c.startSelected);
    ListArrowKey(c.key, list_);
    EXPECT_EQ(list_->selected, c.selected);
    EXPECT_EQ(list_->firstVisible, c.firstVisible);
    EXPECT_EQ(!Sounds().empty(), c.sound);
  }
}

TEST_F(ListTest, ScrollBarArrowsAndPaging) {
  Fill(30);
  Click(d_, 199, 165);  // down arrow
  EXPECT_EQ(Next(d_), (Hit{0, 0}));
  EXPECT_EQ(list_->firstVisible, 1);
  Click(d_, 199, 40);  // up arrow
  Next(d_);
  EXPECT_EQ(list_->firstVisible, 0);
  Click(d_, 199, 140);  // track below the thumb
  Next(d_);
  EXPECT_EQ(list_->firstVisible, 10);
  DrawScrollingList(0, list_);
  Click(d_, 199, 50);  // track above the thumb
  Next(d_);
  EXPECT_EQ(list_->firstVisible, 0);
}

// Holding an arrow scrolls row after row, and each row scrolled reaches the screen while the
// arrow is held (not only after the release); between rows the loop rests.
TEST_F(ListTest, AHeldArrowShowsEveryRowItScrollsAndRests) {
  pf::testing::RestProbe probe;
  Fill(30);
  const pf::Point down = Screen(d_, 199, 165);
  const pf::Rect rows = {Screen(d_, 13, 33).x, Screen(d_, 13, 33).y, Screen(d_, 207, 173).x,
                         Screen(d_, 207, 173).y};
  const auto sameAsDrawn = [&probe, rows] {
    const pf::Surface& drawn = pf::ComposeDesktop();
    const pf::Surface& shown = probe.Shown();
    if (shown.width != drawn.width || shown.height != drawn.height) return false;
    for (int y = rows.top; y < rows.bottom; ++y) {
      for (int x = rows.left; x < rows.right; ++x) {
        if (shown.At(x, y) != drawn.At(x, y)) return false;
      }
    }
    return true;
  };
  script().MoveMouse(down.x, down.y);
  script().MouseDown();
  for (int repeat = 0; repeat < 3; ++repeat) {
    script().Wait(200);  // the first repeat comes 170 ms after the press, the next 85 ms apart
    script().Call([&probe] { probe.Hold(); });
    script().Call([&, repeat] {
      SCOPED_TRACE(repeat);
      EXPECT_TRUE(probe.Rested());
      EXPECT_GE(list_->firstVisible, repeat + 1);
      EXPECT_TRUE(sameAsDrawn()) << "the rows scrolled are not on the screen";
    });
  }
  script().MouseUp();
  Next(d_);
  EXPECT_GE(list_->firstVisible, 3);
  EXPECT_TRUE(sameAsDrawn());
}

TEST_F(ListTest, ThumbDrag) {
  Fill(30);
  // Track 48..158 (110 pixels), travel 95, range 20.
  pf::Point from = Screen(d_, 199, 55), to = Screen(d_, 199, 55 + 38);
  script().MoveMouse(from.x, from.y);
  script().MouseDown();
  script().MoveMouse(to.x, to.y);
  script().MouseUp();
  Next(d_);
  EXPECT_EQ(list_->firstVisible, 38 * 20 / 95 + 1);
  EXPECT_EQ(list_->lastVisible, list_->firstVisible + 10);
  EXPECT_EQ(list_->scrollBar->position, list_->firstVisible);
}

TEST_F(ListTest, ShortListDrawsAndDragsSafely) {
  // Rows' area 20 pixels high: the track is shorter than the thumb.
  DialogItem* small = Add(d_, ITEM_LIST, R(220, 30, 290, 56), "", 203);
  ScrollingList* list = small->list;
  for (int i = 0; i < 8; ++i) SetListRow("x", i, list, nullptr, 0, 0);
  SetListScrollRange(list, 8);
  DrawMockDialog(d_, 0);
  pf::Point from = Screen(d_, 280, 45), to = Screen(d_, 280, 80);
  script().MoveMouse(from.x, from.y);
  script().MouseDown();
  script().MoveMouse(to.x, to.y);
  script().MouseUp();
  Next(d_);
  EXPECT_GE(list->firstVisible, 0);
  EXPECT_LE(list->firstVisible, 8);

  // Rows' area 40 pixels high: a track of 10 pixels, shorter than the thumb; a click in it
  // pages.
  DialogItem* low = Add(d_, ITEM_LIST, R(220, 60, 290, 106), "", 204);
  for (int i = 0; i < 8; ++i) SetListRow("y", i, low->list, nullptr, 0, 0);
  SetListScrollRange(low->list, 8);
  DrawMockDialog(d_, 0);
  Click(d_, 280, 83);
  Next(d_);
  EXPECT_EQ(low->list->firstVisible, 2);
}

TEST_F(ListTest, CheckCellsReportTheCell) {
  g_detachedItems = 1;
  DialogItem* cell = Add(d_, ITEM_CHECK_CELL, R(150, 0, 165, 12), "", 0);
  g_detachedItems = 0;
  g_nextRowCells.count = 1;
  g_nextRowCells.cells[0] = cell;
  SetListRow("With a cell", 0, list_, nullptr, 0, 0);
  g_nextRowCells = {};
  SetListRow("Plain", 1, list_, nullptr, 0, 0);
  DrawMockDialog(d_, 0);
  Click(d_, 155, 33 + 5);
  EXPECT_EQ(Next(d_), (Hit{HIT_LIST_CHECK_CELL, HIT_LIST_CHECK_CELL}));
  EXPECT_EQ(g_lastHitItem, cell);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"WAVE 3009"});
  EXPECT_EQ(list_->selected, 1);
  script().Wait(1000);
  Click(d_, 155, 33 + 5);  // the cell of the selected row keeps the selection
  Next(d_);
  EXPECT_EQ(list_->selected, 1);
  DisposeDialogItem(cell);
}

TEST_F(ListTest, RowsAreReplacedAppendedAndDeleted) {
  Fill(3);
  SetListRow("First", 0, list_, nullptr, 7, 0);
  EXPECT_EQ(ListRowCount(list_), 3);
  SetListRow("Fourth", 3, list_, nullptr, 0, 0);
  EXPECT_EQ(ListRowCount(list_), 4);
  char text[256];
  int length = 0;
  EXPECT_EQ(GetListRowText(text, &length, 0, list_)->value, 7);
  EXPECT_STREQ(text, "First");
  DeleteListRow(1, 1, list_);
  EXPECT_EQ(ListRowCount(list_), 3);
  GetListRowText(text, &length, 1, list_);
  EXPECT_STREQ(text, "Row 2");
  EXPECT_EQ(GetListRowText(text, &length, 9, list_), nullptr);
  EXPECT_EQ(length, 0);
}

// A selection stays on its row, or goes: a deleted row takes it along, a row deleted above it
// moves it up with its row, and ClearListSelection lets it go whichever row it was on (deselecting
// row 0 lets only row 0 go).
TEST_F(ListTest, TheSelectionStaysWithItsRowOrGoes) {
  struct Case {
    const char* what;
    int selected;  // row selected before, -1 for none
    std::function<void()> act;
    std::string after;  // the text of the row selected after, "" for none
  } cases[] = {
      {"the selected row deleted", 3, [this] { DeleteListRow(1, 3, list_); }, ""},
      {"a row above deleted", 3, [this] { DeleteListRow(1, 1, list_); }, "Row 3"},
      {"a row below deleted", 3, [this] { DeleteListRow(1, 4, list_); }, "Row 3"},
      {"every row deleted from the top", 3,
       [this] {
         while (list_->firstRow != nullptr) DeleteListRow(1, 0, list_);
       },
       ""},
      {"cleared", 4, [this] { ClearListSelection(list_); }, ""},
      {"cleared with nothing selected", -1, [this] { ClearListSelection(list_); }, ""},
      {"row 0 deselected", 4, [this] { SetListSelection(0, 0, list_); }, "Row 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyScrollingList(list_);
    Fill(6);
    if (c.selected >= 0) SetListSelection(1, c.selected, list_);
    c.act();
    std::string after;
    int row = 0;
    if (GetListSelection(1, &row, list_) != 0) {
      char text[256] = {};
      ASSERT_NE(GetListRowText(text, nullptr, row, list_), nullptr) << "row " << row << " selected";
      after = text;
    }
    EXPECT_EQ(after, c.after);
  }
}

}  // namespace
