/*
 * Scripts mouse, wheel and key input on a headless desktop and checks the (index, id) pair that
 * DialogEventStep reports for it. Input is queued first; Next then steps one dialog until
 * something other than its own repaint is reported, while Drain steps until the script is used up
 * and collects the hits. Clicks are given in dialog coordinates and turned into screen points by
 * the fixture. The game's windows, network mode and waiting message are globals which the step's
 * routing reads, so a test that sets them also puts them back. The second half works on three edit
 * fields and checks their text, focus and clip text after the keys.
 */
#include "toolbox/ui/dialog_event_step.h"

#include <cstring>

#include "dialog_fixture.h"
#include "field_keys.h"
#include "network/ui/comms_window.h"
#include "network/transport.h"
#include "orders/ui/deployment_window.h"
#include "shell/dialog_routing.h"
#include "tests/platform/rest_probe.h"
#include "gamedata/game_globals.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

using pf::MouseButton;

// A dialog with one item of most kinds: 1 push button (id 11, default), 2 static text,
// 3 hot area (id 13), 4 swatch (id 14), 5 hidden push button (id 15), 6 plain area (id 16).
class EventStepTest : public DialogTest {
 protected:
  // The index in an expected hit is the order of adding, so the numbers above hold for
  // DIALOG_TITLED, which starts without items. A closable or OK/Cancel dialog begins with three
  // items of its own, and there Go becomes index 4.
  PortRecord* MakeItems(int kind = DIALOG_TITLED) {
    PortRecord* d = Make(kind, 300, 200, "Test");
    ShortRect r[3] = {R(200, 160, 280, 180)};
    // Go replaces whatever default item the dialog kind has set, so Return is expected to report
    // (1, 11) in a titled dialog.
    d->defaultItem = AddDialogItem(d, 3, r, "Go", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 11, 0, 10);
    Add(d, ITEM_STATIC_TEXT, R(10, 30, 150, 60), "Static");
    Add(d, ITEM_HOT_AREA, R(10, 70, 40, 90), "", 13);
    Add(d, ITEM_SWATCH, R(50, 70, 90, 90), "", 14);
    // Item 15 lies on exactly the same rectangle as Go. Once its state is cleared, a click at
    // (240, 170) must still report (1, 11) and not the item hidden there.
    AddDialogItem(d, 1, &r[0], "", 0, 0, 0, 0, ITEM_PUSH_BUTTON, 15, 0, 10);
    SetItemState(d, 15, 0, 0, 0);
    MakeRect(&r[0], 100, 70, 140, 90);
    AddDialogItem(d, 1, r, "", 0, 0, 1, 0, ITEM_PLAIN_AREA, 16, 0, 10);
    DrawMockDialog(d, 0);
    return d;
  }
};

TEST_F(EventStepTest, ClicksReportItemsOrPseudoHits) {
  // The points follow from the rectangles in MakeItems: (20, 40) is inside the static text at
  // 10..150 by 30..60, and (200, 100) is in no item. The last two cases fix the band's edge: row 8
  // drags, while row kDialogTitleBand is already ground.
  struct Case {
    const char* what;
    int x, y;
    MouseButton button;
    Hit expected;
  } cases[] = {
      {"push button, tracked to its release", 240, 170, MouseButton::kLeft, {1, 11}},
      {"static text is not hit",
       20,
       40,
       MouseButton::kLeft,
       {HIT_CLICK_OUTSIDE_ITEMS, HIT_CLICK_OUTSIDE_ITEMS}},
      {"empty ground",
       200,
       100,
       MouseButton::kLeft,
       {HIT_CLICK_OUTSIDE_ITEMS, HIT_CLICK_OUTSIDE_ITEMS}},
      {"hot area", 20, 80, MouseButton::kLeft, {3, 13}},
      {"swatch", 60, 80, MouseButton::kLeft, {4, 14}},
      {"plain area", 120, 80, MouseButton::kLeft, {6, 16}},
      {"right click on the button",
       240,
       170,
       MouseButton::kRight,
       {HIT_CONTROL_CLICK, HIT_CONTROL_CLICK}},
      {"the title the frame draws drags the dialog",
       150,
       8,
       MouseButton::kLeft,
       {HIT_TITLE_DRAG, HIT_TITLE_DRAG}},
      {"just below the title band is ground",
       150,
       kDialogTitleBand,
       MouseButton::kLeft,
       {HIT_CLICK_OUTSIDE_ITEMS, HIT_CLICK_OUTSIDE_ITEMS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PortRecord* d = MakeItems();
    Click(d, c.x, c.y, c.button);
    EXPECT_EQ(Next(d), c.expected);
    // TearDown disposes of everything still in made_, so a dialog disposed of here must also be
    // forgotten or it would be disposed of twice.
    DisposeProgramWindow(d);
    Forget(d);
  }
}

// A right click gives a pseudo hit in place of the item's own index and id. The item under the
// pointer is found through g_lastHitItem, and the absence of a sound shows that the button was not
// pressed.
TEST_F(EventStepTest, RightClickNamesTheItemWithoutPressingIt) {
  PortRecord* d = MakeItems();
  Click(d, 240, 170, MouseButton::kRight);
  EXPECT_EQ(Next(d), (Hit{HIT_CONTROL_CLICK, HIT_CONTROL_CLICK}));
  ASSERT_NE(g_lastHitItem, nullptr);
  EXPECT_EQ(g_lastHitItem->id, 11);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(EventStepTest, PushButtonReleasedElsewhereReportsNothing) {
  PortRecord* d = MakeItems();
  // The release point (100, 120) lies in no item: the plain area above it ends at row 90. The
  // press is thus followed out of the button and ends on empty ground.
  pf::Point in = Screen(d, 240, 170), out = Screen(d, 100, 120);
  script().MoveMouse(in.x, in.y);
  script().MouseDown();
  script().MoveMouse(out.x, out.y);
  script().MouseUp();
  std::vector<Hit> hits = Drain(d);
  // The message is evaluated just when the expectation fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(hits.empty()) << hits.front();
  // The click sound belongs to the press, not to the choice: it has played once although no hit
  // follows.
  EXPECT_EQ(Sounds(), std::vector<std::string>{"WAVE 3009"});
}

TEST_F(EventStepTest, CloseBoxesAndTitleBar) {
  PortRecord* d = Make(DIALOG_CLOSABLE, 300, 200, "Closable");
  DrawMockDialog(d, 0);
  // The left close box covers columns 8 to 16 and the right one 283 to 291, both in rows 5 to 13,
  // so x = 10 and x = 288 hit them. The right box is item 2 but reports (1, 1) like the left one,
  // so a caller has one close hit to handle.
  Click(d, 10, 8);
  EXPECT_EQ(Next(d), (Hit{1, 1}));
  Click(d, 300 - 12, 8);
  EXPECT_EQ(Next(d), (Hit{1, 1}));
  // Column 150 is on the title-bar item, the dialog's third. It reports the drag pseudo hit and
  // not its own index.
  Click(d, 150, 8);
  EXPECT_EQ(Next(d), (Hit{HIT_TITLE_DRAG, HIT_TITLE_DRAG}));
}

// Whatever shows a title drags the dialog: a title-bar item, or the title the frame draws in
// its band. A dialog that shows none, or an item standing in the band, keeps the press.
TEST_F(EventStepTest, APressOnTheTitleItShowsDragsTheDialog) {
  struct Case {
    const char* what;
    int kind;
    const char* title;
    bool buttonInBand;
    Hit expected;
  } cases[] = {
      {"a titled dialog's title", DIALOG_TITLED, "Follow-on Forces", false,
       {HIT_TITLE_DRAG, HIT_TITLE_DRAG}},
      {"a title-bar item", DIALOG_TITLE_ITEM, "Name Unit", false, {HIT_TITLE_DRAG, HIT_TITLE_DRAG}},
      {"a titled dialog without a title", DIALOG_TITLED, "", false,
       {HIT_CLICK_OUTSIDE_ITEMS, HIT_CLICK_OUTSIDE_ITEMS}},
      {"a bordered dialog, whose frame shows no title", DIALOG_BORDERED, "Hidden", false,
       {HIT_CLICK_OUTSIDE_ITEMS, HIT_CLICK_OUTSIDE_ITEMS}},
      {"a button in a titled dialog's band", DIALOG_TITLED, "Titled", true, {1, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PortRecord* d = Make(c.kind, 300, 200, c.title);
    if (c.buttonInBand) {
      // The button covers 130..170 by 2..16 and so contains the press at (150, 8) used for every
      // case. An enabled item there wins over the drag.
      ShortRect r[3] = {R(130, 2, 170, 16)};
      AddDialogItem(d, 3, r, "B", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 21, 0, 10);
    }
    DrawMockDialog(d, 0);
    Click(d, 150, 8);
    EXPECT_EQ(Next(d), c.expected);
    DisposeProgramWindow(d);
    Forget(d);
  }
}

TEST_F(EventStepTest, KeysWithoutEditFocus) {
  // No item here is an edit field, so keys go to the dialog itself. An expected (0, 0) means the
  // key was taken and nothing reported, as with Tab, while HIT_UNHANDLED_KEY passes the key on to
  // the caller. Escape in an OK/Cancel dialog gives the pseudo hit and not Cancel's (2, 2), so the
  // caller has to treat both as a refusal.
  struct Case {
    const char* what;
    int dialogKind;
    int key;
    std::vector<int> modifiers;
    Hit expected;
  } cases[] = {
      {"Return chooses the default item", DIALOG_TITLED, pf::kVkReturn, {}, {1, 11}},
      {"Escape without a close item", DIALOG_TITLED, pf::kVkEscape, {}, {HIT_ESCAPE, HIT_ESCAPE}},
      {"Escape in a closable dialog", DIALOG_CLOSABLE, pf::kVkEscape, {}, {1, 1}},
      {"Escape in an OK/Cancel dialog",
       DIALOG_OK_CANCEL,
       pf::kVkEscape,
       {},
       {HIT_ESCAPE, HIT_ESCAPE}},
      {"Ctrl+W closes a closable dialog", DIALOG_CLOSABLE, 'W', {pf::kVkControl}, {1, 1}},
      {"Ctrl+W does nothing elsewhere", DIALOG_TITLED, 'W', {pf::kVkControl}, {0, 0}},
      {"up arrow", DIALOG_TITLED, pf::kVkUp, {}, {HIT_UP_ARROW, HIT_UP_ARROW}},
      {"down arrow", DIALOG_TITLED, pf::kVkDown, {}, {HIT_DOWN_ARROW, HIT_DOWN_ARROW}},
      {"Tab", DIALOG_TITLED, pf::kVkTab, {}, {0, 0}},
      {"a letter", DIALOG_TITLED, 'X', {}, {HIT_UNHANDLED_KEY, HIT_UNHANDLED_KEY}},
      {"a function key", DIALOG_TITLED, pf::kVkF1 + 4, {}, {HIT_UNHANDLED_KEY, HIT_UNHANDLED_KEY}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the closable cases (1, 1) is the dialog's own close box, which comes before the items
    // added here.
    PortRecord* d = MakeItems(c.dialogKind);
    script().PressKey(c.key, c.modifiers);
    EXPECT_EQ(Next(d), c.expected);
    DisposeProgramWindow(d);
    Forget(d);
  }
}

TEST_F(EventStepTest, ReturnWithoutDefaultItemReportsNothing) {
  PortRecord* d = MakeItems();
  // A dialog may have no default item. Return is then swallowed: it must neither follow the null
  // pointer nor come back as an unhandled key.
  d->defaultItem = nullptr;
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(Next(d), (Hit{0, 0}));
}

TEST_F(EventStepTest, WheelAndMouseUp) {
  PortRecord* d = MakeItems();
  pf::Point p = Screen(d, 150, 100);
  // The pointer is put over the dialog before the wheel turns. A positive delta reports up and a
  // negative one down, one hit for each turn, in the order they were scripted.
  script().MoveMouse(p.x, p.y);
  script().Wheel(120);
  script().Wheel(-120);
  EXPECT_EQ(Next(d), (Hit{HIT_WHEEL_UP, HIT_WHEEL_UP}));
  EXPECT_EQ(Next(d), (Hit{HIT_WHEEL_DOWN, HIT_WHEEL_DOWN}));
  script().MouseUp();
  // Next passes over mouse-ups unless its second argument is true; without it this release would
  // be skipped and (0, 0) returned.
  EXPECT_EQ(Next(d, true), (Hit{HIT_MOUSE_UP, HIT_MOUSE_UP}));
}

TEST_F(EventStepTest, HandlesTheGivenEventWithoutFetching) {
  PortRecord* d = MakeItems();
  script().PressKey(pf::kVkReturn);  // stays queued: the step must not take it
  // With a first argument of 0 the step works on g_event as it stands, where Next passes 1 to
  // fetch an event. The down arrow is therefore written into g_event by hand, and the queued
  // Return is still there for the fetching step at the end.
  g_event = EventRecord{};
  g_event.what = EVENT_KEY_DOWN;
  g_event.message = KEY_DOWN_ARROW;
  Hit h;
  DialogEventStep(0, d, &h.index, &h.id, nullptr, 0);
  EXPECT_EQ(h, (Hit{HIT_DOWN_ARROW, HIT_DOWN_ARROW}));
  EXPECT_EQ(Next(d), (Hit{1, 11}));
}

TEST_F(EventStepTest, NetworkMessagesEndTheStepExceptChat) {
  PortRecord* d = MakeItems();
  g_gameMode = MODE_NETWORK;
  // The step tells of a message of this type but does not consume it, so the type must still be
  // set afterwards. A chat message is the exception: it is dealt with inside the step, which
  // clears the type to 0 and reports nothing of it.
  g_pendingMessageType = 12;
  EXPECT_EQ(Next(d), (Hit{HIT_NETWORK_MESSAGE, HIT_NETWORK_MESSAGE}));
  EXPECT_EQ(g_pendingMessageType, 12) << "left for the program's loop";
  g_pendingMessageType = NET_MSG_CHAT;  // served at once; the dialog goes on
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(Next(d), (Hit{1, 11}));
  EXPECT_EQ(g_pendingMessageType, 0);
  // The mode is a global, and leaving it set could let later tests run as network games.
  g_gameMode = 0;
}

// A message for the program's loop loses the dialog no input: what is at hand is the dialog's
// first, and the message is told at the first step without input. A dialog that goes on after
// being told rests before each telling after that, and its input still reaches it.
TEST_F(EventStepTest, AWaitingMessageLosesNoInputAndADialogThatGoesOnRests) {
  PortRecord* d = MakeItems();
  g_gameMode = MODE_NETWORK;
  g_pendingMessageType = NET_MSG_UNIT_OPERATION;
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(Next(d), (Hit{1, 11})) << "the key at hand comes first";
  EXPECT_EQ(Next(d), (Hit{HIT_NETWORK_MESSAGE, HIT_NETWORK_MESSAGE}));
  pf::testing::RestProbe probe;
  // The two calls are queued between the first telling and the key, so they run while the dialog
  // is being stepped. Both hold the probe by reference, which is sound because the loop below runs
  // them before the test ends.
  script().Call([&probe] { probe.Hold(); });
  script().Call([&probe] { EXPECT_TRUE(probe.Rested()) << "the dialog's loop spins"; });
  script().PressKey(pf::kVkReturn);
  Hit last;
  // Next would return at the first network hit, so the step is called directly and repeated
  // tellings are let pass. The limit of 50 makes a lost key fail the test instead of hanging it.
  for (int i = 0; i < 50 && !(last == Hit{1, 11}); ++i) {
    last = Hit{};
    DialogEventStep(1, d, &last.index, &last.id, nullptr, 0);
    if (!(last == Hit{1, 11})) {
      // Until the key arrives just three outcomes are allowed: the message told again, nothing at
      // all, or the dialog's repaint.
      EXPECT_TRUE((last == Hit{HIT_NETWORK_MESSAGE, HIT_NETWORK_MESSAGE}) || last == Hit{} ||
                  last.index == HIT_UPDATE_DIALOG)
          << last;
    }
  }
  EXPECT_EQ(last, (Hit{1, 11})) << "the key reached the dialog";
  // A press of its button is followed to the release, whatever waits.
  Click(d, 240, 170);
  last = Hit{};
  for (int i = 0; i < 50 && !(last == Hit{1, 11}); ++i) {
    last = Hit{};
    DialogEventStep(1, d, &last.index, &last.id, nullptr, 0);
  }
  EXPECT_EQ(last, (Hit{1, 11})) << "the click reached the dialog";
  // However often it was told, the message is still waiting: taking it is left to the program's
  // loop.
  EXPECT_EQ(g_pendingMessageType, NET_MSG_UNIT_OPERATION);
  g_pendingMessageType = 0;
  g_gameMode = 0;
}

TEST_F(EventStepTest, UpdatesAndClicksOfOtherWindowsAreRouted) {
  PortRecord* d = MakeItems();
  // A PackedPoint holds the vertical value first. The main window thus opens at x 500, y 400 and
  // the deployment window at x 100, y 400, both below the 200 pixels high dialog at (100, 80), so
  // that a click in one window cannot land in another.
  PackedPoint at = {400, 500};
  PortRecord* main = NewMockDialog(DIALOG_BORDERED, 200, 100, "", &at);
  made_.push_back(main);
  ShowWindowNoActivate(main);
  at = {400, 100};
  PortRecord* deploy = NewMockDialog(DIALOG_BORDERED, 200, 100, "", &at);
  made_.push_back(deploy);
  ShowWindowNoActivate(deploy);
  g_mainWindow = main;
  g_deploymentWindow = deploy;
  // Everything already shown has been painted once.
  pf::ValidateRect(main->window, nullptr);
  pf::ValidateRect(deploy->window, nullptr);
  pf::ValidateRect(d->window, nullptr);

  InvalidatePortRect(main, nullptr);
  EXPECT_EQ(Next(d), (Hit{HIT_UPDATE_MAIN_WINDOW, HIT_UPDATE_MAIN_WINDOW}));
  // The step has repainted the main window itself before reporting, so nothing of it is left to
  // update.
  EXPECT_FALSE(pf::GetUpdateRect(main->window, nullptr)) << "the map window was redrawn";
  InvalidatePortRect(deploy, nullptr);
  EXPECT_EQ(Next(d), (Hit{HIT_UPDATE_DEPLOYMENT_WINDOW, HIT_UPDATE_DEPLOYMENT_WINDOW}));
  // Cleared by hand so that an update of the deployment window cannot come up again ahead of the
  // dialog's own, which is tested next.
  pf::ValidateRect(deploy->window, nullptr);
  InvalidatePortRect(d, nullptr);
  Hit h;
  // Next skips HIT_UPDATE_DIALOG, so the dialog's own repaint can be seen only by stepping
  // directly.
  DialogEventStep(1, d, &h.index, &h.id, nullptr, 0);
  EXPECT_EQ(h, (Hit{HIT_UPDATE_DIALOG, HIT_UPDATE_DIALOG}));

  Click(main, 50, 50);
  EXPECT_EQ(Next(d), (Hit{HIT_CLICK_MAIN_WINDOW, HIT_CLICK_MAIN_WINDOW}));
  Click(deploy, 50, 50);
  EXPECT_EQ(Next(d), (Hit{HIT_CLICK_DEPLOYMENT_WINDOW, HIT_CLICK_DEPLOYMENT_WINDOW}));
  // TearDown disposes of the window through made_ but resets just g_mainWindow, so this pointer
  // would be left dangling.
  g_deploymentWindow = nullptr;
}

TEST_F(EventStepTest, KeysGoToTheCommunicationsLineWhileItIsInFront) {
  PortRecord* d = MakeItems();
  PortRecord* comms = Make(DIALOG_TITLED, 200, 60, "Comms");
  g_commsTextItem = Add(comms, ITEM_SUNKEN_FIELD, R(10, 30, 190, 46), "", 0);
  g_commsTextItem->maxLength = 4;
  g_commsWindow = comms;
  pf::SetForegroundWindow(comms->window);
  // With a limit of 4 the typing gives "hell" and the o is refused. The left arrow changes
  // nothing, Backspace leaves "hel" and the last key makes "hel!". The dialog being stepped
  // reports no hit for these keys, since they belong to the window in front.
  script().TypeText("hello");
  script().PressKey(pf::kVkLeft);
  script().TypeText("\b!");
  std::vector<Hit> hits = Drain(d);
  EXPECT_TRUE(hits.empty());
  EXPECT_STREQ(g_commsTextItem->text, "hel!") << "four at most; arrows ignored";
  g_commsWindow = nullptr;
  g_commsTextItem = nullptr;
}

// The message line takes from a key what a field takes: End, Delete or Ctrl+A type nothing.
TEST_F(EventStepTest, TheCommunicationsLineTypesOnlyWhatAKeyGives) {
  PortRecord* d = MakeItems();
  PortRecord* comms = Make(DIALOG_TITLED, 200, 60, "Comms");
  g_commsTextItem = Add(comms, ITEM_SUNKEN_FIELD, R(10, 30, 190, 46), "", 0);
  g_commsWindow = comms;
  for (const fieldkeys::FieldKey& row : fieldkeys::Table()) {
    SCOPED_TRACE(row.name);
    // Text and insertion position are reset together for each row; an old position would not match
    // the emptied text.
    g_commsTextItem->text[0] = '\0';
    comms->editPosition = 0;
    pf::SetForegroundWindow(comms->window);
    fieldkeys::TypeXThen(script(), row);
    EXPECT_TRUE(Drain(d).empty());
    EXPECT_STREQ(g_commsTextItem->text, row.after);
  }
  g_commsWindow = nullptr;
  g_commsTextItem = nullptr;
}

// A program that installs no routing (the map editor installs only menus and its map): the
// game's windows and network never reach the step.
TEST_F(EventStepTest, WithoutTheGamesRoutingOtherWindowsAndTheNetworkAreLeftAlone) {
  struct Reinstall {
    // The destructor puts the game's routing back however the test is left. The routing is shared
    // by the whole program, and later tests depend on it.
    ~Reinstall() { InstallGameDialogRouting(); }
  } reinstall;
  InstallDialogRouting(nullptr);
  PortRecord* d = MakeItems();
  PackedPoint at = {400, 100};
  PortRecord* deploy = NewMockDialog(DIALOG_BORDERED, 200, 100, "", &at);
  made_.push_back(deploy);
  ShowWindowNoActivate(deploy);
  // Clears the repaint caused by showing the window, so that the first thing to come from it is
  // the invalidation below.
  pf::ValidateRect(deploy->window, nullptr);
  g_deploymentWindow = deploy;
  g_gameMode = MODE_NETWORK;
  g_pendingMessageType = 12;

  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(Next(d), (Hit{1, 11})) << "no network message ends the step";
  InvalidatePortRect(deploy, nullptr);
  EXPECT_EQ(Next(d), (Hit{0, 0})) << "the window's update is its own";
  Click(deploy, 50, 50);
  EXPECT_EQ(Next(d), (Hit{0, 0})) << "so is a click in it";

  g_pendingMessageType = 0;
  g_gameMode = 0;
  g_deploymentWindow = nullptr;
}

// Edit fields: 1 text (id 21, max 255), 2 digits only (id 22), 3 max length 2 (id 23).
class EditTest : public DialogTest {
 protected:
  // The base SetUp has to run first: it starts the headless program in which Make creates the
  // window.
  void SetUp() override {
    DialogTest::SetUp();
    d_ = Make(DIALOG_TITLED, 300, 200, "Edit");
    Add(d_, ITEM_EDIT_TEXT, R(10, 30, 150, 50), "old", 21, 0);
    Add(d_, ITEM_EDIT_TEXT, R(10, 60, 150, 80), "12", 22, 0)->numericOnly = 1;
    Add(d_, ITEM_EDIT_TEXT, R(10, 90, 150, 110), "", 23, 0)->maxLength = 2;
    DrawMockDialog(d_, 0);
  }
  std::string Text(int id) {
    // An item's text has at most 255 characters, so 256 bytes hold it with its terminator.
    char text[256];
    GetItemText(d_, id, 0, text);
    return text;
  }
  // Clicks five pixels inside the field's top-left corner. The click that gives a field the focus
  // reports (0, 0), so a caller sees no hit until a key is typed. A failed ASSERT here leaves this
  // helper but not the test that called it.
  void Focus(int id) {
    DialogItem* item = FindDialogItem(d_, id);
    Click(d_, item->rect.left + 5, item->rect.top + 5);
    EXPECT_EQ(Next(d_), (Hit{0, 0}));
    ASSERT_EQ(d_->focusedEditItem, item);
  }
  PortRecord* d_ = nullptr;
};

TEST_F(EditTest, TypingRules) {
  // A newly focused field proposes its whole text for replacement. In field 22, 7 replaces "12", a
  // is refused and 8 is appended, giving "78". In field 23, x replaces the old text, y reaches the
  // limit of 2 and z is refused.
  struct Case {
    const char* what;
    int id;
    const char* typed;
    std::string expected;
  } cases[] = {
      {"the first key replaces the text", 21, "ab", "ab"},
      {"Backspace as the first key clears", 21, "\b", ""},
      {"Backspace after typing removes one", 21, "abc\b", "ab"},
      {"a digit-only field ignores letters", 22, "7a8", "78"},
      {"a full field refuses more", 23, "xyz", "xy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetItemText(d_, c.id, 0, c.id == 22 ? "12" : "old");
    Focus(c.id);
    script().TypeText(c.typed);
    Drain(d_);
    EXPECT_EQ(Text(c.id), c.expected);
  }
  // The list covers all five cases together. One sound in total means that neither the focusing
  // clicks nor the accepted keys play any.
  EXPECT_EQ(Sounds(), std::vector<std::string>{"WAVE 13071"});
}

TEST_F(EditTest, KeysReportTheFieldAndReturnEndsEditing) {
  Focus(21);
  script().TypeText("a");
  // Each accepted key reports the field, so a caller can react while the user types. Tab gives a
  // pseudo hit and leaves moving the focus to the caller; the Return that follows still reaches
  // field 21.
  EXPECT_EQ(Next(d_), (Hit{1, 21}));
  script().PressKey(pf::kVkTab);
  EXPECT_EQ(Next(d_), (Hit{HIT_TAB_IN_EDIT, HIT_TAB_IN_EDIT}));
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(Next(d_), (Hit{1, 21})) << "the field, not the default item";
  EXPECT_EQ(d_->focusedEditItem, nullptr);
  EXPECT_EQ(d_->editPosition, 0);
}

TEST_F(EditTest, ArrowsAndFunctionKeysTypeNothing) {
  // The text is still proposed for replacement at this point, so a single character typed by
  // mistake would wipe out "old" and show up in the check.
  Focus(21);
  script().PressKey(pf::kVkF1 + 2);
  script().PressKey(pf::kVkLeft);
  script().PressKey(pf::kVkDown);
  Drain(d_);
  EXPECT_EQ(Text(21), "old") << "no key may type a control code or clear the text";
  EXPECT_EQ(d_->focusedEditItem, FindDialogItem(d_, 21));
}

// A key types into a field the character it gives and nothing else: no key without a character
// (End once typed '#') and no Control chord but the field's own (Ctrl+A once typed 'a').
TEST_F(EditTest, EveryKeyTypesOnlyTheCharacterItGives) {
  for (const fieldkeys::FieldKey& row : fieldkeys::Table()) {
    SCOPED_TRACE(row.name);
    // Each row starts again from "old" with the focus newly given, so the x typed first replaces
    // the text and no row depends on the one before. The table is shared with the communications
    // line, which holds both to the same results.
    SetItemText(d_, 21, 0, "old");
    Focus(21);
    fieldkeys::TypeXThen(script(), row);
    Drain(d_);
    EXPECT_EQ(Text(21), row.after);
    EXPECT_EQ(d_->focusedEditItem, FindDialogItem(d_, 21)) << "the field keeps the focus";
  }
  // A proposed text stays whole under a chord: nothing was typed to replace it.
  SetItemText(d_, 21, 0, "old");
  Focus(21);
  script().PressKey('A', {pf::kVkControl});
  script().PressKey(pf::kVkEnd);
  Drain(d_);
  EXPECT_EQ(Text(21), "old");
  // The two keys before this typed nothing and so have not used up the replacement: the result is
  // "n", not "oldn".
  script().TypeText("n");
  Drain(d_);
  EXPECT_EQ(Text(21), "n") << "the first character typed still replaces the text";
}

TEST_F(EditTest, CopyAndPasteBetweenFields) {
  SetItemText(d_, 21, 0, "abc");
  Focus(21);
  // Copy takes the field's text into the program's own g_editClipText, from which the later pastes
  // read. Of "abc" field 23 takes two characters. Field 22 takes none and keeps "12", so a refused
  // paste does not clear the proposed text either.
  script().PressKey('C', {pf::kVkControl});
  Drain(d_);
  EXPECT_STREQ(g_editClipText, "abc");
  Focus(23);
  script().PressKey('V', {pf::kVkControl});
  Drain(d_);
  EXPECT_EQ(Text(23), "ab") << "the paste keeps to the maximum length";
  Focus(22);
  script().PressKey('V', {pf::kVkControl});
  Drain(d_);
  EXPECT_EQ(Text(22), "12") << "letters are not pasted into a digit-only field";
  Focus(21);
  script().PressKey('Q', {pf::kVkControl});
  Drain(d_);
  EXPECT_EQ(Text(21), "abc") << "another Ctrl+letter types nothing";
}

TEST_F(EditTest, MaskedFieldIsNeverCopied) {
  DialogItem* secret = FindDialogItem(d_, 21);
  secret->masked = 1;
  SetItemText(d_, 21, 0, "hunter2");
  // A known text is put in first, since the clip text outlives a test and could hold anything; an
  // unchanged "before" then proves that nothing was copied.
  std::strcpy(g_editClipText, "before");
  Focus(21);
  script().PressKey('C', {pf::kVkControl});
  Drain(d_);
  EXPECT_STREQ(g_editClipText, "before");
}

TEST_F(EditTest, ClickElsewhereEndsFocus) {
  Focus(21);
  // The point (250, 150) is right of the fields, which end at column 150. One click both drops the
  // focus and is reported, so it is not lost on ending the edit.
  Click(d_, 250, 150);
  EXPECT_EQ(Next(d_), (Hit{HIT_CLICK_OUTSIDE_ITEMS, HIT_CLICK_OUTSIDE_ITEMS}));
  EXPECT_EQ(d_->focusedEditItem, nullptr);
}

TEST_F(EditTest, CycleEditFocusGoesRound) {
  // With no field in focus the first call picks the first field. The loop records before it moves
  // on, so four rounds give 21, 22, 23 and, after the wrap, 21 again.
  CycleEditFocus(d_);
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    order.push_back(d_->focusedEditItem->id);
    CycleEditFocus(d_);
  }
  EXPECT_EQ(order, (std::vector<int>{21, 22, 23, 21}));

  PortRecord* one = Make(DIALOG_TITLED, 100, 100);
  Add(one, ITEM_EDIT_TEXT, R(10, 30, 90, 50), "", 1);
  // A lone field has no other to move to, and the call leaves the focus empty instead of giving it
  // to that field.
  CycleEditFocus(one);
  EXPECT_EQ(one->focusedEditItem, nullptr);
}

}  // namespace
