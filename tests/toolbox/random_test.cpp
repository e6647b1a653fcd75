#include "toolbox/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

TEST(GameRandom, SeedFillsTheTableFromTheGenerator) {
  SeedGameRandom(1);
  EXPECT_EQ(g_gameRandomSeed, 1);
  EXPECT_EQ(g_gameRandomIndex, 0);
  EXPECT_EQ(g_gameRandomTable[0], 41);
  EXPECT_EQ(g_gameRandomTable[1], 18467);
  EXPECT_EQ(g_gameRandomTable[2], 6334);
  // Generator values of 32000 and above wrap: the table never holds them.
  EXPECT_LT(*std::max_element(std::begin(g_gameRandomTable), std::end(g_gameRandomTable)), 32000);

  std::int16_t first[kGameRandomTableSize];
  std::copy(std::begin(g_gameRandomTable), std::end(g_gameRandomTable), first);
  SeedGameRandom(-123456);
  EXPECT_FALSE(std::equal(std::begin(first), std::end(first), g_gameRandomTable));
  SeedGameRandom(1);
  EXPECT_TRUE(std::equal(std::begin(first), std::end(first), g_gameRandomTable));
}

TEST(GameRandom, IndexAdvancesBeforeTheRead) {
  SeedGameRandom(1);
  EXPECT_EQ(Random(100000), 18467);  // entry 1 first
  EXPECT_EQ(g_gameRandomIndex, 1);
  for (int i = 2; i < kGameRandomTableSize; ++i) Random(7);
  EXPECT_EQ(g_gameRandomIndex, 149);
  EXPECT_EQ(Random(100000), 41);  // the 150th draw wraps to entry 0
  EXPECT_EQ(g_gameRandomIndex, 0);
  EXPECT_EQ(Random(10), 18467 % 10);

  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(1), 0);
  EXPECT_EQ(g_gameRandomIndex, 3);

  // An index brought in from a damaged file stays inside the table.
  g_gameRandomIndex = 9999;
  EXPECT_EQ(Random(100000), 41);
  EXPECT_EQ(g_gameRandomIndex, 0);
}

TEST(GameRandom, RandomSignedDrawsTwice) {
  SeedGameRandom(1);
  // Entries 1 and 2: 18467 % 1000 = 467; 6334 % 100 = 34 (not above 49): positive.
  EXPECT_EQ(RandomSigned(1000), 467);
  EXPECT_EQ(g_gameRandomIndex, 2);
  // Every starting index, wrapping at the end of the table; both signs occur.
  int negatives = 0;
  for (int start = 0; start < kGameRandomTableSize; ++start) {
    g_gameRandomIndex = std::int16_t(start);
    int value = g_gameRandomTable[(start + 1) % kGameRandomTableSize] % 1000;
    int sign = g_gameRandomTable[(start + 2) % kGameRandomTableSize] % 100;
    EXPECT_EQ(RandomSigned(1000), sign > 49 ? -value : value) << start;
    EXPECT_EQ(g_gameRandomIndex, (start + 2) % kGameRandomTableSize);
    negatives += sign > 49;
  }
  EXPECT_GT(negatives, 0);
  EXPECT_EQ(RandomSigned(0), 0);
}

}  // namespace
