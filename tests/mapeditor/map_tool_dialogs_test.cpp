// The editor's dialog layer: what its event step reports for keys and presses, its edit fields,
// the alert sizes and the two-button alert's widened buttons.
#include <gtest/gtest.h>

#include <cstring>

#include "map_tool_fixture.h"
#include "tests/platform/modal_in_front.h"
#include "tests/toolbox/field_keys.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"

namespace {

using namespace maptool_test;

struct Hit {
  int index = 0;
  std::int32_t id = 0;
  friend bool operator==(const Hit&, const Hit&) = default;
};

class MapToolDialogsTest : public MapToolTest {
 protected:
  // A shown dialog at (100, 80): kind, size; for a tool window a close box first.
  PortRecord* Make(int kind, bool closeBoxFirst) {
    PackedPoint at = {80, 100};
    PortRecord* d = MapToolNewDialog(kind, 300, 120, "", &at);
    EXPECT_NE(d, nullptr);
    if (closeBoxFirst) MapToolAddDialogItem(d, 0, nullptr, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 0);
    ShortRect r;
    MakeRect(&r, 10, 30, 60, 45);
    field_ = MapToolAddDialogItem(d, 1, &r, "317", 0, 0, 1, kMtBlack, ITEM_EDIT_TEXT, 105, 0, 10);
    MakeRect(&r, 70, 30, 200, 45);
    MapToolAddDialogItem(d, 1, &r, "a prompt", 0, 0, 1, kMtLightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
    d->defaultItem = MapToolAddOkButton(d, 240, 90, 290, 110);
    MapToolShowDialog(d, 1);
    dialogs_.push_back(d);
    return d;
  }
  void TearDown() override {
    for (PortRecord* d : dialogs_) MapToolDisposeDialog(d);
    MapToolTest::TearDown();
  }
  // The hits of everything scripted (repaints and mouse-ups left out).
  std::vector<Hit> Hits(PortRecord* d) {
    std::vector<Hit> hits;
    for (int i = 0; i < 400; ++i) {
      pf::Message m;
      if (script().ScriptExhausted() && !pf::PeekMessage(&m, false)) break;
      Hit h;
      MapToolDialogEventStep(d, &h.index, &h.id, nullptr);
      if (h.index != 0 && h.index != HIT_UPDATE_DIALOG && h.index != HIT_MOUSE_UP &&
          h.index != HIT_UPDATE_MAIN_WINDOW)
        hits.push_back(h);
    }
    return hits;
  }
  void ClickAt(PortRecord* d, int x, int y) {
    pf::Point p = pf::ClientToScreen(d->window, {x, y});
    script().Click(p.x, p.y);
  }

  std::vector<PortRecord*> dialogs_;
  DialogItem* field_ = nullptr;
};

TEST_F(MapToolDialogsTest, EscapeClosesOnlyAToolWindow) {
  PortRecord* tool = Make(DIALOG_TITLED, true);
  script().PressKey(pf::kVkEscape);
  script().PressKey('W', {pf::kVkControl});
  EXPECT_EQ(Hits(tool), (std::vector<Hit>{{1, 1}, {1, 1}}));
  PortRecord* alert = Make(DIALOG_BORDERED, false);
  script().PressKey(pf::kVkEscape);
  script().PressKey('W', {pf::kVkControl});
  script().PressKey(pf::kVkTab);
  EXPECT_TRUE(Hits(alert).empty());
  EXPECT_EQ(alert->focusedEditItem, nullptr);  // Tab moves no focus
}

// A close box or a title bar answers only the dialog it belongs to: the press on another
// window's reports nothing to the dialog being stepped.
TEST_F(MapToolDialogsTest, CloseBoxesAndTitleBarsAnswerOnlyTheirOwnDialog) {
  PortRecord* question = Make(DIALOG_BORDERED, false);
  PackedPoint at = {400, 500};
  PortRecord* tool = MapToolNewDialog(DIALOG_TITLED, 200, 100, "", &at);
  ASSERT_NE(tool, nullptr);
  dialogs_.push_back(tool);
  MapToolAddDialogItem(tool, 0, nullptr, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 0);
  MapToolAddDialogItem(tool, 0, nullptr, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 0);
  MapToolAddDialogItem(tool, 0, nullptr, "Terrain", 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 12);
  MapToolShowDialog(tool, 1);
  const struct {
    const char* press;
    int x, y;
  } presses[] = {{"left close box", 10, 8}, {"right close box", 190, 8}, {"title bar", 100, 9}};
  for (const auto& p : presses) {
    ClickAt(tool, p.x, p.y);
    EXPECT_TRUE(Hits(question).empty()) << p.press << " of another window";
  }
  const std::vector<Hit> own = {{1, 1}, {1, 1}, {HIT_TITLE_DRAG, HIT_TITLE_DRAG}};
  for (std::size_t i = 0; i < own.size(); ++i) {
    ClickAt(tool, presses[i].x, presses[i].y);
    EXPECT_EQ(Hits(tool), std::vector<Hit>{own[i]}) << presses[i].press << " of its own";
  }
}

TEST_F(MapToolDialogsTest, EditFieldsTakeKeysAsTheEditorTypes) {
  PortRecord* d = Make(DIALOG_BORDERED, false);
  const Hit field = {field_->index, 105};
  const Hit ok = {d->defaultItem->index, 1};
  // A press focuses the field without a report; the first digit replaces its text.
  ClickAt(d, 15, 35);
  script().TypeText("4x2");  // a number field ignores the letter
  script().PressKey(pf::kVkReturn);
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(Hits(d), (std::vector<Hit>{field, field, field, field, ok}));
  EXPECT_STREQ(field_->text, "4x2");  // any character in a plain field
  field_->numericOnly = 1;
  std::snprintf(field_->text, sizeof field_->text, "317");
  ClickAt(d, 15, 35);
  script().TypeText("4x2\n");
  Hits(d);
  EXPECT_STREQ(field_->text, "42");
  EXPECT_EQ(d->focusedEditItem, nullptr);
  // Backspace as the first key empties the field.
  ClickAt(d, 15, 35);
  script().PressKey(pf::kVkBack);
  Hits(d);
  EXPECT_STREQ(field_->text, "");
  // At most 63 characters; Backspace still works at the limit.
  script().TypeText(std::string(70, '7'));
  Hits(d);
  EXPECT_EQ(std::strlen(field_->text), 63u);
  script().PressKey(pf::kVkBack);
  Hits(d);
  EXPECT_EQ(std::strlen(field_->text), 62u);
  EXPECT_TRUE(Sounds().empty() || Sounds().back() != "WAVE 13071");
}

// The editor's field takes from a key only the character it gives: an arrow or a function key,
// which reach the field here, once typed a control code into the text.
TEST_F(MapToolDialogsTest, EditFieldsTypeOnlyWhatAKeyGives) {
  Make(DIALOG_BORDERED, false);
  PortRecord* d = dialogs_.back();
  for (const fieldkeys::FieldKey& row : fieldkeys::Table()) {
    SCOPED_TRACE(row.name);
    std::snprintf(field_->text, sizeof field_->text, "317");
    ClickAt(d, 15, 35);
    fieldkeys::TypeXThen(script(), row);
    Hits(d);
    EXPECT_STREQ(field_->text, row.after);
    EXPECT_EQ(d->focusedEditItem, field_);
    // Typing after the key goes on from what the field shows.
    script().TypeText("7");
    Hits(d);
    EXPECT_EQ(std::string(field_->text), std::string(row.after) + "7");
    script().PressKey(pf::kVkReturn);  // ends the editing: the next press starts it afresh
    Hits(d);
  }
}

TEST_F(MapToolDialogsTest, PressesOutsideEnabledItemsReportSo) {
  PortRecord* d = Make(DIALOG_BORDERED, false);
  ClickAt(d, 100, 35);  // the static text is never enabled
  ClickAt(d, 5, 100);   // no item
  ClickAt(d, 250, 95);  // OK
  EXPECT_EQ(Hits(d), (std::vector<Hit>{{HIT_CLICK_OUTSIDE_ITEMS, HIT_CLICK_OUTSIDE_ITEMS},
                                       {HIT_CLICK_OUTSIDE_ITEMS, HIT_CLICK_OUTSIDE_ITEMS},
                                       {d->defaultItem->index, 1}}));
  EXPECT_TRUE(Played(MAP_SOUND_CLICK));
}

TEST_F(MapToolDialogsTest, AlertSizesAndTheWidenedButton) {
  struct Case {
    int width, height, wantWidth, wantHeight;
  } cases[] = {{0, 0, 240, 138}, {300, 0, 300, 0}, {260, 90, 260, 90}};
  for (const Case& c : cases) {
    int width = 0, height = 0;
    script().Call([&] {
      pf::Rect client = pf::GetClientRect(pf::TopLevelWindows().front());
      width = client.Width();
      height = client.Height();
    });
    Return();
    MapToolAlert(c.width, c.height, MAP_SOUND_REFUSAL, 0, 0, "Text");
    EXPECT_EQ(width, c.wantWidth);
    EXPECT_EQ(height, c.wantHeight);
  }
  // A button text wider than 68 pixels widens only its own button.
  ShortRect first, second;
  script().Call([&] {
    auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
    first = d->firstItem->rect;
    second = d->firstItem->next->rect;
  });
  Return();
  EXPECT_EQ(
      MapToolTwoButtonAlert("Memory Allocation Error!", "Quit the program now, please", "Continue"),
      1);
  EXPECT_EQ(first.left, 10);
  EXPECT_GT(first.right, 125);
  EXPECT_EQ(second.left, 137);
  EXPECT_EQ(second.right, 205);
}

// Escape in a dialog without a close box presses the button that changes nothing.
TEST_F(MapToolDialogsTest, EscapeAnswersEveryQuestionWithItsCancelOrNo) {
  script().PressKey(pf::kVkEscape);
  EXPECT_EQ(MapToolAskYesNo(0, 0, 0, 0, "Clear the whole map?"), 0) << "No";
  script().PressKey(pf::kVkEscape);
  EXPECT_EQ(MapToolTwoButtonAlert("Memory Allocation Error!", "Quit", "Continue"), 2)
      << "Continue";
  maptool::g_mapChanged = 1;
  script().PressKey(pf::kVkEscape);
  EXPECT_EQ(MapToolAskSaveBeforeQuit(), 3) << "Cancel";
  maptool::g_mapChanged = 0;
  EXPECT_EQ(g_quitRequested, 0);
}

// The editor's questions come up in front of a window of the topmost band over the screen, and
// a click on a button answers them.
TEST_F(MapToolDialogsTest, QuestionsOpenInFrontOfATopmostWindow) {
  PackedPoint at = {20, 20};
  PortRecord* floating = MapToolNewDialog(DIALOG_BORDERED, 984, 728, "", &at);
  ASSERT_NE(floating, nullptr);
  dialogs_.push_back(floating);
  modal_test::FloatOnTop(floating->window);
  MapToolDrawDialog(floating, 0);
  auto secondButton = [](pf::Window w) { return modal_test::DialogItemOnScreen(w, 2); };
  const modal_test::ModalRow rows[] = {
      {"a question", [] { return MapToolAskYesNo(0, 0, 0, 0, "Clear the whole map?"); },
       secondButton, 0, pf::kVkReturn},
      {"an alert with two buttons",
       [] { return MapToolTwoButtonAlert("Memory Allocation Error!", "Quit", "Continue"); },
       secondButton, 2, pf::kVkReturn},
  };
  for (const modal_test::ModalRow& row : rows)
    modal_test::ExpectInFrontAndAnswered(row, floating->window, g_mainWindow->window);
}

}  // namespace
