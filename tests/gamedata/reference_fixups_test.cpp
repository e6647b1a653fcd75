/*
 * Checks two unrelated things: links between records as they are turned into identifiers and back,
 * and the matching of passwords kept in a force's field. The link tests place units, set their
 * links by hand, then call UnitRefsToIds and UnitIdsToRefs in that order; the first test deletes
 * records in between. Both work on the global force and missile lists, which the fixture empties
 * afterwards. The password test needs no game state, so it is a plain TEST without the fixture.
 */
#include "gamedata/reference_fixups.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gamedata/passwords.h"
#include "saved_game_builder.h"

namespace saves_test {
namespace {

class ReferenceFixups : public SavedGameFixture {};

TEST_F(ReferenceFixups, LinksThatNoLongerResolveAreClearedInOrder) {
  UnitRecord* carrier = Place(FORCE_RED, 1001, 1, 500, 500);
  UnitRecord* passenger = Place(FORCE_RED, 1005, 1, 500, 500);
  UnitRecord* tower = Place(FORCE_BLUE, 1001, 1, 500, 500);
  UnitRecord* gun = Place(FORCE_BLUE, 1005, 1, 500, 500);
  UnitRecord* shooter = Place(FORCE_BLUE, 1001, 1);
  UnitRecord* sameSide = Place(FORCE_BLUE, 1001, 1);
  passenger->carrier = carrier;
  passenger->carryState = CARRY_CARRIED;
  gun->tower = tower;
  gun->carryState = CARRY_TOWED;
  shooter->target = sameSide;         // not of another force: cleared
  shooter->priorityTarget = carrier;  // freed below: cleared with its flag
  shooter->flags2 |= FLAGS2_PRIORITY_TARGET;
  MissileInFlight* missile = AppendNew(g_missilesInFlight);
  missile->force = FORCE_BLUE;
  missile->firer = shooter;
  missile->target = carrier;

  UnitRefsToIds();
  UnitRefsToIds();  // converts once
  EXPECT_EQ(g_refState, REFS_IDENTIFIERS);
  // Take the carrier and the tower away while the links are identifiers.
  for (UnitRecord** u = &g_forces[FORCE_RED].units; *u != nullptr; u = &(*u)->next) {
    // u points at the link that leads to a record, so the same assignment unlinks the head or a
    // later record without a special case.
    if (*u == carrier) {
      *u = carrier->next;
      // Stops at once: after the unlinking *u may be null, and the loop step would then take the
      // next field of a null record.
      break;
    }
  }
  delete carrier;
  for (UnitRecord** u = &g_forces[FORCE_BLUE].units; *u != nullptr; u = &(*u)->next) {
    if (*u == tower) {
      *u = tower->next;
      break;
    }
  }
  delete tower;
  UnitIdsToRefs();
  EXPECT_EQ(g_refState, REFS_POINTERS);

  EXPECT_EQ(passenger->carrier, nullptr);
  EXPECT_EQ(passenger->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(passenger->state, UNIT_ON_MAP);
  EXPECT_EQ(passenger->position.h, g_mapInnerRect.right - 40);  // Red: the right edge
  EXPECT_EQ(passenger->position.v, g_mapInnerRect.top + 40);
  EXPECT_EQ(gun->tower, nullptr);
  EXPECT_EQ(gun->carryState & CARRY_TOWED, 0);
  EXPECT_EQ(gun->position.h, g_mapInnerRect.left + 40);  // Blue: the left edge
  // sameSide is still in Blue's list, so this link is cleared because of its force, not because
  // its record has gone.
  EXPECT_EQ(shooter->target, nullptr);
  EXPECT_EQ(shooter->priorityTarget, nullptr);
  EXPECT_EQ(shooter->flags2 & FLAGS2_PRIORITY_TARGET, 0);
  // The missile lost its target: spent and swept out of the list.
  EXPECT_EQ(g_missilesInFlight, nullptr);
}

TEST_F(ReferenceFixups, ResolvedLinksSurviveARoundTrip) {
  UnitRecord* mortar = Place(FORCE_BLUE, 1007, 2);
  UnitRecord* enemy = Place(FORCE_RED, 1001, 1);
  TaskGroup* group = AppendNew(g_forces[FORCE_BLUE].groups);
  group->groupKey = 4;
  mortar->group = group;
  mortar->target = enemy;
  // Taken while artilleryRecord is still a pointer, so the checks below can compare with the
  // address it had before the conversion.
  ArtilleryRecord* battery = mortar->artilleryRecord;
  UnitRefsToIds();
  UnitIdsToRefs();
  EXPECT_EQ(mortar->group, group);
  EXPECT_EQ(mortar->target, enemy);
  EXPECT_EQ(mortar->artilleryRecord, battery);
  EXPECT_EQ(battery->unit, mortar);
}

TEST(Passwords, SafeFormMatchesCaseInsensitivelyAndKeepsTheStar) {
  char field[PASSWORD_FIELD_SIZE];
  ASSERT_TRUE(SetForcePassword(field, "Eagle7"));
  EXPECT_TRUE(PasswordIsHashed(field));
  EXPECT_TRUE(PasswordIsSet(field));
  EXPECT_FALSE(PasswordStartsWithStar(field));
  EXPECT_LE(std::strlen(field), size_t(PASSWORD_MAX_LENGTH));
  // Allows codes 33 to 126 only, so a space, a control byte or a byte beyond plain ASCII fails.
  for (size_t i = 0; i < std::strlen(field); ++i) EXPECT_TRUE(field[i] > 32 && field[i] < 127);
  // Searched without the first letter, so readable text is found whether it was stored as "Eagle7"
  // or "eagle7".
  EXPECT_EQ(std::string(field).find("agle"), std::string::npos);
  EXPECT_TRUE(PasswordMatches(field, "eagle7"));
  EXPECT_TRUE(PasswordMatches(field, "EAGLE7"));
  EXPECT_FALSE(PasswordMatches(field, "eagle"));
  EXPECT_FALSE(PasswordMatches(field, ""));

  char other[PASSWORD_FIELD_SIZE];
  SetForcePassword(other, "Eagle7");
  EXPECT_TRUE(PasswordMatches(other, "eagle7"));  // salted: the two forms differ, both match

  SetForcePassword(field, "*open");
  // The star can be read without knowing the password, yet it remains part of it: "open" alone
  // does not match.
  EXPECT_TRUE(PasswordStartsWithStar(field));
  EXPECT_TRUE(PasswordMatches(field, "*OPEN"));
  EXPECT_FALSE(PasswordMatches(field, "open"));

  // A field from an older file keeps its password in the clear.
  char clear[PASSWORD_FIELD_SIZE] = "Fox";
  EXPECT_FALSE(PasswordIsHashed(clear));
  EXPECT_TRUE(PasswordMatches(clear, "fOX"));
  EXPECT_FALSE(PasswordMatches(clear, "wolf"));
  EXPECT_FALSE(PasswordMatches(clear, "FOX0123456789abc"));  // 16 characters never match

  // An empty password leaves the field unset, and only then does empty input match; against
  // "Eagle7" above it failed.
  SetForcePassword(field, "");
  EXPECT_FALSE(PasswordIsSet(field));
  EXPECT_TRUE(PasswordMatches(field, ""));
}

}  // namespace
}  // namespace saves_test
