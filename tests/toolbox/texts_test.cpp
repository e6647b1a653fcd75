/*
 * Exercises the text helpers: loading from the string table, naming forces, filling in parameters,
 * bounded appending, number conversion and comparison. The editing functions work in place on a
 * 256-byte buffer, which leaves 255 characters and a terminator. Much of the checking is about
 * what happens at that limit, where some functions refuse the whole addition and others cut it.
 * Tests that load strings open a module first; the others run without one, and TearDown closes the
 * module and clears the umpire flag either way.
 */
#include "toolbox/texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setup/seat.h"
#include "toolbox/resources.h"

namespace {

// This module has known gaps in its string table and one overlong text, which the loading test
// relies on.
const std::string kTestModule = std::string(KORVAN_BINARY_DIR) + "/test/modules/test_module.sce";

// A 256-byte text buffer holding s.
struct Text {
  char b[256] = {};
  // strcpy checks no bounds, so s may have at most 255 characters.
  explicit Text(const std::string& s = "") { std::strcpy(b, s.c_str()); }
  std::string str() const { return b; }
};

class TextsTest : public ::testing::Test {
 protected:
  void UseModule(const std::string& path) {
    std::string error;
    ASSERT_TRUE(OpenProgramModule(&error, path)) << error;
  }
  void TearDown() override {
    CloseProgramModule();
    g_umpireSeat = 0;
  }
};

TEST_F(TextsTest, LoadingFromTheStringTable) {
  UseModule(kTestModule);
  Text t("old");
  // The two numbers are added: 99 + 1 reaches the same text as 100 + 0 does below. The result is
  // the length of the text.
  EXPECT_EQ(LoadText(t.b, 99, 1), 5);
  EXPECT_EQ(t.str(), "First");
  EXPECT_EQ(LoadText(t.b, 100, 2), 0);  // missing: cleared
  EXPECT_EQ(t.str(), "");
  Text u("old");
  EXPECT_EQ(LoadTextAt(u.b, 100, 2), 0);  // missing: untouched
  EXPECT_EQ(u.str(), "old");
  // Windows string tables are stored in blocks of 16 ids: 100 lies in the block 96 to 111, and 116
  // in the one after it, 112 to 127.
  EXPECT_EQ(LoadTextAt(u.b, 116, 0), 10);
  EXPECT_EQ(u.str(), "Next block");
  EXPECT_EQ(LoadText(t.b, 300, 0), 254);  // a longer text is cut to 254 characters
  EXPECT_EQ(t.str().size(), 254u);

  Text a("Hello ");
  AppendTextById(a.b, 100, 0);
  EXPECT_EQ(a.str(), "Hello First");
  AppendTextById(a.b, 100, 3);  // missing: nothing
  EXPECT_EQ(a.str(), "Hello First");
  Text full(std::string(10, 'x'));
  AppendTextById(full.b, 300, 0);  // 10 + 254 > 255: refused whole
  EXPECT_EQ(full.str(), std::string(10, 'x'));
}

TEST_F(TextsTest, ForceColourNames) {
  UseModule(KORVAN_PROGRAM_MODULE);
  const char* names[9] = {"", "Blue", "Red", "Green", "Gray", "Ivory", "Orange", "Gold", "Yellow"};
  for (int force = 0; force <= 8; ++force) {
    // The buffer starts non-empty so that an empty name proves it was overwritten.
    Text t("x");
    ForceColourName(t.b, force);
    EXPECT_EQ(t.str(), names[force]) << force;
  }
  Text t("x");
  ForceColourName(t.b, 9);
  EXPECT_EQ(t.str(), "");
  ForceColourName(t.b, -1);
  EXPECT_EQ(t.str(), "");
  // Force 0 has a name only while this flag is set; the loop above found it empty with the flag at
  // 0.
  g_umpireSeat = 1;
  ForceColourName(t.b, 0);
  EXPECT_EQ(t.str(), "Umpire");
  Text line("Force: ");
  AppendForceColourName(line.b, 2);
  EXPECT_EQ(line.str(), "Force: Red");
}

// A caret and the character after it are always consumed together. Digits 0 to 3 insert that
// parameter, with null and empty both inserting nothing; an unknown digit such as 9 just
// disappears, as does a caret at the very end.
TEST_F(TextsTest, SubstituteParams) {
  struct Case {
    const char* templ;
    const char* p[4];
    const char* want;
  } cases[] = {
      {"Unit ^0 lost ^1 of ^2", {"A", "2", nullptr, nullptr}, "Unit A lost 2 of "},
      {"^9x", {"A", "B", "C", "D"}, "x"},
      {"50^", {"A", "B", "C", "D"}, "50"},
      {"^3-^2-^1-^0", {"a", "", "c", "d"}, "d-c--a"},
      {"^^0", {"a", "", "", ""}, "0"},  // a caret pair is removed, the next character kept
      {"no params", {"a", "b", "c", "d"}, "no params"},
  };
  for (const Case& c : cases) {
    Text t(c.templ);
    SubstituteParams(t.b, c.p[0], c.p[1], c.p[2], c.p[3]);
    EXPECT_EQ(t.str(), c.want) << c.templ;
  }
  // Outside text (a unit name, a chat line) never overflows the buffer: cut at 255.
  Text t(std::string(200, 'a') + "^0^1");
  std::string big(200, 'b');
  SubstituteParams(t.b, big.c_str(), big.c_str(), nullptr, nullptr);
  // The first parameter gets the 55 places left after 200 characters; the second finds no room at
  // all.
  EXPECT_EQ(t.str(), std::string(200, 'a') + std::string(55, 'b'));
}

TEST_F(TextsTest, SubstituteCaret) {
  Text t("Unit ^ moved");
  SubstituteCaret("Alpha", t.b);
  EXPECT_EQ(t.str(), "Unit Alpha moved");
  SubstituteCaret("Beta", t.b);  // no caret left: unchanged
  EXPECT_EQ(t.str(), "Unit Alpha moved");
  Text u("^ and ^");
  SubstituteCaret("x", u.b);
  // Only the first caret is replaced in one call, so a text with two needs two calls.
  EXPECT_EQ(u.str(), "x and ^");
  Text v("^" + std::string(100, 'z'));
  std::string big(250, 'y');
  SubstituteCaret(big.c_str(), v.b);
  // The inserted text goes in whole and the tail is cut: 250 + 5 = 255, so 95 of the 100 trailing
  // characters are lost.
  EXPECT_EQ(v.str(), big + std::string(5, 'z'));
}

TEST_F(TextsTest, BoundedAppendersRefuseWhole) {
  Text t(std::string(250, 'a'));
  AppendText(t.b, "0123456789");
  EXPECT_EQ(t.str().size(), 250u);
  Text u(std::string(245, 'a'));
  // 245 + 10 = 255 just fits, whereas 250 + 10 = 260 above left the buffer as it was.
  AppendText(u.b, "0123456789");
  EXPECT_EQ(u.str().size(), 255u);

  Text c(std::string(254, 'a'));
  AppendChar(c.b, 'b');
  EXPECT_EQ(c.str(), std::string(254, 'a') + "b");
  AppendChar(c.b, 'c');
  EXPECT_EQ(c.str().size(), 255u);

  char big[300];
  std::memset(big, 'q', sizeof big);
  big[256] = '\0';
  Text dest("kept");
  CopyText(big, dest.b);  // 256 characters: refused
  EXPECT_EQ(dest.str(), "kept");
  // Moving the terminator down by one gives 255 characters, the longest text that a 256-byte
  // buffer can take.
  big[255] = '\0';
  CopyText(big, dest.b);
  EXPECT_EQ(dest.str(), std::string(255, 'q'));

  Text n("n=");
  AppendNumber(n.b, -1234);
  EXPECT_EQ(n.str(), "n=-1234");
  Text nearlyFull(std::string(252, 'a'));
  AppendNumber(nearlyFull.b, -1234);  // 5 more characters do not fit
  EXPECT_EQ(nearlyFull.str().size(), 252u);

  Text crlf("ab");
  AppendCrLf(crlf.b, 6);  // 2 + 3 < 6
  EXPECT_EQ(crlf.str(), "ab\r\n");
  AppendCrLf(crlf.b, 7);  // 4 + 3 = 7: refused
  EXPECT_EQ(crlf.str(), "ab\r\n");
}

TEST_F(TextsTest, ShortAppendersCutAt255) {
  Text t("12");
  AppendColon(t.b);
  AppendZero(t.b);
  AppendSpacedDash(t.b);
  AppendOpenBracket(t.b);
  AppendCloseBracket(t.b);
  AppendCommaSpace(t.b);
  AppendColonSpace(t.b);
  AppendDash(t.b);
  AppendSpace(t.b);
  AppendPeriod(t.b);
  AppendPeriodSpace(t.b);
  AppendSlash(t.b);
  AppendBackslash(t.b);
  AppendNewline(t.b);
  // AppendZero adds the digit 0, not a terminator, and AppendNewline a lone line feed, unlike
  // AppendCrLf.
  EXPECT_EQ(t.str(), "12:0 - [], : - .. /\\\n");
  Text full(std::string(254, 'a'));
  // With 254 characters there is room for one more, so only the first of the three arrives;
  // AppendText would have added none.
  AppendSpacedDash(full.b);
  EXPECT_EQ(full.str(), std::string(254, 'a') + " ");
  AppendPeriod(full.b);
  EXPECT_EQ(full.str().size(), 255u);
}

// The part beyond the last kept digit rounds up only from 0.6: 2.56 to one decimal is 25.6 tenths
// and gives 2.6, but 2.55 is 25.5 tenths and stays 2.5. Trailing zeros are dropped, so 12.1004 to
// three decimals reads 12.1.
TEST_F(TextsTest, AppendDecimalRoundsUpFromSixTenths) {
  struct Case {
    // Counts outside 0 to 3 act as the nearest limit: -4 works as 0 and turns 9.7 into 10, while 9
    // works as 3 and turns 1.23456 into 1.234.
    int decimals;
    double value;
    const char* want;
  } cases[] = {
      {1, 2.55, "2.5"},  {1, 2.56, "2.6"},  {2, 3.0, "3"},         {2, 1.05, "1.05"},
      {1, 0.25, "0.2"},  {1, 7.5, "7.5"},   {3, 12.1004, "12.1"},  {0, 2.5, "2"},
      {0, 2.6, "3"},     {-4, 9.7, "10"},   {9, 1.23456, "1.234"}, {2, 0.0, "0"},
      {2, 0.07, "0.07"}, {1, -1.5, "-1.5"},
  };
  for (const Case& c : cases) {
    Text t("v=");
    AppendDecimal(t.b, c.decimals, c.value);
    EXPECT_EQ(t.str(), std::string("v=") + c.want) << c.value << " " << c.decimals;
  }
}

TEST_F(TextsTest, NumberConversions) {
  Text t;
  // Written as a subtraction because 2147483648 does not fit a 32-bit int.
  NumberToText(-2147483647 - 1, t.b);
  EXPECT_EQ(t.str(), "-2147483648");
  NumberToText(0, t.b);
  EXPECT_EQ(t.str(), "0");

  struct Case {
    const char* text;
    // Values out of range stop at the nearest 32-bit limit, and leading zeros do not count towards
    // overflow. Text without a leading number gives 0.
    std::int32_t want;
  } cases[] = {
      {"12abc", 12},
      {"", 0},
      {"abc", 0},
      {"  -45", -45},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
      {"00000000000000000000042", 42},
  };
  for (const Case& c : cases) {
    // No row expects -1, so a call that left out unwritten would be noticed.
    std::int32_t out = -1;
    EXPECT_EQ(TextToNumber(c.text, &out), c.want) << c.text;
    EXPECT_EQ(out, c.want) << c.text;
  }
}

TEST_F(TextsTest, ComparisonsAndPascalTexts) {
  // The last argument decides whether case matters: 0 ignores it, 1 compares exactly.
  EXPECT_EQ(EqualText("Alpha", "ALPHA", 0), 1);
  EXPECT_EQ(EqualText("Alpha", "ALPHA", 1), 0);
  EXPECT_EQ(EqualText("\xC9t\xE9", "\xE9T\xC9", 0), 1);  // letters outside ASCII fold too
  EXPECT_EQ(EqualText("Alpha", "Alph", 0), 0);
  EXPECT_LT(CompareNamesStarFirst("*Reserve", "Alpha"), 0);
  EXPECT_GT(CompareNamesStarFirst("Alpha", "*Reserve"), 0);
  EXPECT_EQ(CompareNamesStarFirst("alpha", "ALPHA"), 0);
  // Case has to be ignored in ordering too: by character code, lower-case letters come after all
  // upper-case ones, which would put "alpha" behind "Bravo".
  EXPECT_LT(CompareNamesStarFirst("alpha", "Bravo"), 0);
  EXPECT_LT(CompareNamesStarFirst("*b", "*C"), 0);

  // The first byte is the length. The conversion in place moves the text down over it and ends it
  // after 5 characters, so the X is dropped.
  unsigned char p[256] = {5, 'H', 'e', 'l', 'l', 'o', 'X'};
  PascalToCString(p);
  EXPECT_STREQ(reinterpret_cast<char*>(p), "Hello");
  unsigned char empty[4] = {0, 'x', 'y', 'z'};
  PascalToCString(empty);
  EXPECT_EQ(empty[0], 0);
  unsigned char longest[256];
  longest[0] = 255;
  // Even the longest text fits: the place freed by the length byte makes room for the terminator.
  std::memset(longest + 1, 'w', 255);
  PascalToCString(longest);
  EXPECT_EQ(std::strlen(reinterpret_cast<char*>(longest)), 255u);
}

}  // namespace
