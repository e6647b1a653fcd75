/*
 * Checks the fixed-size situation header and the network situation file that carries it. The
 * header tests set the program's globals, have FillSituationHeader gather them into a struct and
 * EncodeSituationHeader lay it out as bytes, then go back through DecodeSituationHeader and
 * ApplySituationHeader. Section flags get their own test because they depend on host, PIN and
 * force. The last test writes a whole file, empties the lists and reads it back. The state is
 * global, so the order of assignments and calls within a test matters.
 */
#include "gamedata/situation_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gamedata/le_bytes.h"
#include "gamedata/net_situation_file.h"
#include "saved_game_builder.h"

namespace saves_test {
namespace {

// Deriving from the fixture, even with nothing added, gives these tests their own gtest suite
// name.
class SituationHeaders : public SavedGameFixture {};

TEST_F(SituationHeaders, FieldTable) {
  g_mapFormat = 303;
  g_ownForce = 2;
  g_gameMode = MODE_PBM;
  g_pbmGameId = 77;
  g_startHour = 5;
  g_mapNumber = 12;
  g_turn = 9;
  g_fogForces = 0x1;
  g_fogChosenForces = 0x3;
  g_opponentState = 4;
  g_objectivePolygonCount = 3;
  g_sharedRoutePlan = 8;
  g_elapsedMinutes = 45;
  g_clockHour = 7;
  g_clockMinute = 15;
  g_clockSecond = 30;
  g_gameClock = 2700;
  g_timeLimit = 120;
  g_gameOver = 1;
  g_scenarioArtCount = 6;
  g_perGamePrefs = PerGamePrefs{1, 1, 0, 1, 0, 1, 3000, 4000, 1};
  g_pendingRandomSeed = 0x12345;
  g_solitaireAllowed = 1;
  g_scenarioFlags = 0xA5;
  g_maxVisualRange = 90000;
  g_maxThermalRange = 160000;
  g_ownPin = 3;
  g_symbolSizeMode = 2;
  g_symbolInfoMode = 1;
  g_friendlyFog = 5;
  g_minutesPerPhase = 3;
  g_isHost = 1;
  g_netTimeout = 15;
  std::strcpy(g_forces[FORCE_RED].name, "Red");
  AppendNew(g_trps);
  AppendNew(g_bridges);
  AppendNew(g_forces[FORCE_RED].groups);

  SituationHeader h{};
  h.sectionFlags = 0x00F0 | SECTION_UNITS;  // the non-section bits are kept
  FillSituationHeader(&h);
  // Left uninitialised, so the encoder itself has to write the bytes that are later expected to be
  // zero.
  uint8_t b[SITUATION_HEADER_SIZE];
  EncodeSituationHeader(h, b);

  // Each row is a byte offset, a width and the expected value, which pins the layout independently
  // of the struct. Narrow fields truncate: the seed 0x12345 fills two bytes at 74 and keeps only
  // 0x2345. The visual range 90000 would not fit in 16 bits, so it takes four.
  const struct {
    size_t at;
    int width;
    int32_t value;
  } table[] = {{0, 1, 51},    {8, 2, 406},   {10, 2, 303},   {12, 2, 2},      {14, 2, 8},
               {16, 2, 77},   {18, 2, 5},    {20, 2, 12},    {22, 2, 9},      {24, 2, 1},
               {26, 2, 3},    {28, 2, 4},    {30, 2, 3},     {32, 2, 8},      {34, 2, 45},
               {36, 2, 7},    {38, 2, 15},   {40, 2, 30},    {42, 2, 2700},   {50, 2, 120},
               {52, 2, 1},    {54, 2, 6},    {56, 2, 1},     {62, 2, 1},      {66, 2, 1},
               {68, 2, 3000}, {70, 2, 4000}, {72, 2, 1},     {74, 2, 0x2345}, {80, 2, 1},
               {84, 2, 0xF0}, {86, 2, 0xA5}, {88, 4, 90000}, {92, 4, 160000}, {96 + 2, 1, 1},
               {96, 1, 0},    {105, 1, 0},   {111, 1, 1},    {112, 1, 3},     {113, 1, 2},
               {141, 1, 1},   {142, 1, 1},   {143, 1, 0},    {145, 1, 1},     {146, 1, 1},
               {147, 1, 0},   {149, 1, 3},   {2816, 1, 15}};
  for (const auto& row : table) {
    int32_t got = row.width == 1   ? b[row.at]
                  : row.width == 2 ? GetU16(b + row.at)
                                   : GetI32(b + row.at);
    EXPECT_EQ(got, row.value) << "offset " << row.at;
  }
  // Force records start at 152 and are 296 bytes apart, with the name 136 bytes in, so Red's name
  // is at 152 + 592 + 136 = 880. Nine such records end at 2816, where the tail begins.
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 152 + 296 * 2 + 136), "Red");
  for (size_t at : {1, 7, 44, 49, 78, 150, 2817, 2823}) EXPECT_EQ(b[at], 0) << at;

  // The same struct is filled again, so the 15 stored while hosting must be overwritten with 0,
  // not just left unset.
  g_isHost = 0;
  FillSituationHeader(&h);
  EncodeSituationHeader(h, b);
  EXPECT_EQ(b[2816], 0);

  SituationHeader back{};
  ASSERT_TRUE(DecodeSituationHeader(b, sizeof b, &back));
  uint8_t again[SITUATION_HEADER_SIZE];
  EncodeSituationHeader(back, again);
  // The force records' list heads are written as presence marks and read back as null.
  EXPECT_EQ(std::memcmp(b, again, 152), 0);
  EXPECT_EQ(std::memcmp(b + 2816, again + 2816, 8), 0);
  // One byte short of a full header is refused.
  EXPECT_FALSE(DecodeSituationHeader(b, sizeof b - 1, &back));
}

TEST_F(SituationHeaders, ApplyFullLoadAndNetworkUpdate) {
  SituationHeader h{};
  FillSituationHeader(&h);
  h.turn = 7;
  h.gameOver = 0;
  h.fogForces = 0x4;
  h.fogChosenForces = 0x3;
  h.objectivePolygonCount = 5;
  h.minutesPerPhase = 4;
  std::strcpy(h.forces[FORCE_BLUE].password, "*Secret");
  std::strcpy(h.forces[FORCE_BLUE].name, "Header");
  h.forces[FORCE_BLUE].unitCounter = 40;
  h.forces[FORCE_BLUE].lossValue = 12;

  // The running values differ from the header's, so each check below shows which side won.
  g_gameOver = 1;
  g_objectivePolygonCount = 0;
  g_ownForce = FORCE_BLUE;
  g_gameMode = MODE_TEAMS_NETWORK;
  std::strcpy(g_forces[FORCE_BLUE].name, "Running");
  ApplySituationHeader(2, h);
  EXPECT_EQ(g_turn, 7);
  EXPECT_EQ(g_gameOver, 1);  // an ended game stays ended
  // Comes from fogChosenForces, 0x3 with bit 0x1 dropped, and not from the header's fogForces of
  // 0x4.
  EXPECT_EQ(g_fogForces, 0x2);
  EXPECT_EQ(g_objectivePolygonCount, 0);
  EXPECT_EQ(g_minutesPerPhase, 4);
  EXPECT_EQ(g_forces[FORCE_BLUE].lossValue, 12);
  // An update takes the loss value but leaves password, name and unit counter as they were in the
  // running game.
  EXPECT_EQ(g_forces[FORCE_BLUE].password[0], '\0');
  EXPECT_STREQ(g_forces[FORCE_BLUE].name, "Running");
  EXPECT_EQ(g_forces[FORCE_BLUE].unitCounter, 0);

  // For an observer the same header yields no fogged forces at all.
  g_ownPin = OBSERVER_PIN;
  ApplySituationHeader(2, h);
  EXPECT_EQ(g_fogForces, 0);
  g_ownPin = 0;

  ApplySituationHeader(APPLY_FULL_LOAD, h);
  // A full load takes fogForces as stored, without deriving it from the chosen mask.
  EXPECT_EQ(g_fogForces, 0x4);
  EXPECT_EQ(g_objectivePolygonCount, 5);
  EXPECT_STREQ(g_forces[FORCE_BLUE].password, "*Secret");
  // After a full load the name is blank: neither the running one nor the header's survives.
  EXPECT_STREQ(g_forces[FORCE_BLUE].name, "");
  EXPECT_EQ(g_forces[FORCE_BLUE].unitCounter, 40);
}

TEST_F(SituationHeaders, SectionFlagsByRole) {
  UnitRecord* u = Place(FORCE_BLUE, 1001, 1);
  u->pin = 2;
  AppendNew(g_minefields);
  // SECTION_SMOKE is a stale bit that must be cleared, while 0x00F0 must pass through. The same
  // variable is reused below, so each call also has to drop the previous call's sections.
  uint16_t flags = 0x00F0 | SECTION_SMOKE;
  g_isHost = 1;
  ComputeSectionFlags(&flags);
  EXPECT_EQ(flags, 0x00F0 | SECTION_UNITS | SECTION_MINEFIELDS);

  g_isHost = 0;
  g_ownForce = FORCE_BLUE;
  g_ownPin = 1;
  ComputeSectionFlags(&flags);
  EXPECT_EQ(flags, 0x00F0);  // a unit of another PIN, and no global lists from a player
  // With the matching PIN the unit counts, but the minefield list still stays out because this
  // player is not the host.
  g_ownPin = 2;
  ComputeSectionFlags(&flags);
  EXPECT_EQ(flags, 0x00F0 | SECTION_UNITS);
  g_ownPin = OBSERVER_PIN;
  ComputeSectionFlags(&flags);
  EXPECT_EQ(flags, 0x00F0);
  g_ownPin = 0;
}

TEST_F(SituationHeaders, NetworkSituationFileRoundTrip) {
  BuildSituation();
  FreeRecordList(g_trps);  // no TRPs: no TRP section
  g_forces[FORCE_BLUE].artillery->number = 1;
  // The two calls report success differently: writing returns 0, reading returns 1.
  ASSERT_EQ(WriteNetSituationFile(), 0);
  EXPECT_EQ(g_situationBackupValid, 1);
  const fs::path file = root_ / NetSituationFileName();
  ASSERT_TRUE(fs::exists(file));
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 2u + SITUATION_HEADER_SIZE);
  EXPECT_EQ(GetI16(bytes.data()), NET_SITUATION_MAGIC);
  // The header follows the two-byte magic number, hence the 2 added to its own offset 142.
  EXPECT_EQ(bytes[2 + 142], 0);

  // Reading fills emptied lists; groups and names are not in this file.
  std::string units;
  // The dumps are taken as text before the records are freed, so they can be compared with the
  // newly read ones.
  for (int f = 0; f < FORCE_SLOTS; ++f) DumpList(units, g_forces[f].units);
  DumpList(units, g_missilesInFlight);
  DumpList(units, g_minefields);
  for (ForceRecord& force : g_forces) {
    FreeRecordList(force.units);
    FreeRecordList(force.artillery);
    FreeRecordList(force.airSorties);
  }
  FreeRecordList(g_missilesInFlight);
  FreeRecordList(g_minefields);
  ASSERT_EQ(ReadNetSituationFile(), 1);
  std::string back;
  for (int f = 0; f < FORCE_SLOTS; ++f) DumpList(back, g_forces[f].units);
  DumpList(back, g_missilesInFlight);
  DumpList(back, g_minefields);
  EXPECT_EQ(back, units);
  // The target has to point at Red's newly read record, since the one it named before was freed.
  EXPECT_EQ(g_forces[FORCE_BLUE].units->target, g_forces[FORCE_RED].units);

  // A damaged file fills nothing.
  bytes.resize(bytes.size() - 40);
  // The temporary stream closes at the end of this statement, so the shortened file is fully
  // written before it is read.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  FreeEverything();
  EXPECT_EQ(ReadNetSituationFile(), 0);
  for (const ForceRecord& force : g_forces) EXPECT_EQ(force.units, nullptr);
  EXPECT_EQ(g_minefields, nullptr);
  // Even after a failed read, references must be left in pointer form.
  EXPECT_EQ(g_refState, REFS_POINTERS);
}

}  // namespace
}  // namespace saves_test
