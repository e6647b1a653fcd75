// The headless backend's own services: clipboard, cursors, beeps and screenshots.
#include "platform/ui/headless.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/clipboard.h"
#include "platform/ui/cursor.h"
#include "tests/platform/window_fixture.h"

namespace pf::testing {
namespace {

class HeadlessTest : public DesktopTest {};

TEST_F(HeadlessTest, ClipboardKeepsWindows1252Bytes) {
  EXPECT_EQ(GetClipboardText(), "");
  // The literal is cut after \xDF because a hex escape swallows every hex digit that follows, and
  // the "e" would count as one.
  SetClipboardText(
      "Stra\xDF"
      "e 12\r\nZ\xFC"
      "rich");
  EXPECT_EQ(GetClipboardText(),
            "Stra\xDF"
            "e 12\r\nZ\xFC"
            "rich");
}

TEST_F(HeadlessTest, CursorsReachTheBackend) {
  // The script reports the cursor the backend was handed, so this checks the whole way from
  // SetCursor down.
  SetCursor(WaitCursor());
  EXPECT_EQ(script().Cursor().kind, CursorKind::kWait);
  Surface image(16, 16, MakePixel(0, 0, 0));
  Surface mask(16, 16, MakePixel(255, 255, 255));
  // The picture is 16 pixels wide, so the hot spot's x of 40 is pulled back to the last column,
  // 15; its y of 3 fits already.
  const CursorShape hand = MakeBitmapCursor(image, mask, {40, 3});
  EXPECT_EQ(hand.kind, CursorKind::kBitmap);
  EXPECT_EQ(hand.hotSpot, (Point{15, 3}));  // kept inside the picture
  // An 8 by 8 mask does not match the 16 by 16 picture, and the result falls back to the arrow.
  EXPECT_EQ(MakeBitmapCursor(image, Surface(8, 8), {0, 0}).kind, CursorKind::kArrow);
  // SetCursor returns the shape it replaces, which lets a caller put it back later.
  const CursorShape before = SetCursor(hand);
  EXPECT_EQ(before.kind, CursorKind::kWait);
  EXPECT_EQ(script().Cursor().kind, CursorKind::kBitmap);
  // Hiding counts: two hides need two shows.
  ShowCursor(false);
  ShowCursor(false);
  EXPECT_FALSE(script().CursorVisible());
  ShowCursor(true);
  EXPECT_FALSE(script().CursorVisible());
  ShowCursor(true);
  EXPECT_TRUE(script().CursorVisible());
  SetCursor(ArrowCursor());
}

TEST_F(HeadlessTest, ScreenshotWritesAPngOrSaysWhyNot) {
  MakeWindow({10, 10, 200, 200});
  const std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/headless_small.png";
  std::string error;
  ASSERT_TRUE(script().Screenshot(path, &error)) << error;
  EXPECT_TRUE(std::filesystem::exists(path));
  // The folder does not exist, so the write fails and the reason lands in the error text.
  EXPECT_FALSE(script().Screenshot("/nonexistent-folder/x.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace pf::testing
