// How one linked list of fixed-size records is stored in a game file: record by record
// ("plain": each record's link word tells whether another follows) or as one zlib-compressed
// section (compressed size, raw size, stream). The files say which lists go where.
#pragma once

#include <cstdint>

#include "gamedata/record_io.h"

struct SituationHeader;

// The global lists by their codes ('8' .. 'E').
enum ListCode {
  LIST_TRPS = 56,
  LIST_UNIT_TALLIES = 57,
  LIST_MINEFIELDS = 58,
  LIST_ENTRENCHMENTS = 59,
  LIST_SMOKE_CLOUDS = 60,
  LIST_MISSILES = 61,
  LIST_WRECKS = 62,
  LIST_BRIDGES = 67,
  LIST_OBSTACLES = 68,
  LIST_LANDING_ZONES = 69,
};

// 1: the lists that have a compressed form are written and read compressed; 0 only while a
// saved game of the plain form is being read.
extern int16_t g_compressSaves;
// Set when a unit read is an entrenchment marker pseudo-unit (type 1).
extern int g_entrenchmentMarkersExist;

// Results: 0, a RecordIO result, 1 (refused list code, damaged or oversized section, memory), or
// (writers) zlib's negative result. Readers link what they read at the list's tail.
int WriteCompressedList(int listCode, FileHandle file);
int ReadCompressedList(int listCode, FileHandle file);
int WritePlainList(int listCode, FileHandle file);
int ReadPlainList(int listCode, FileHandle file);

// The per-force lists. Units and batteries follow g_compressSaves; air sorties are always
// plain. Writing a unit awaiting set-up puts it on the map in the running game, unless
// `keepAwaitingSetUp` keeps it waiting (a saved game of a side whose set-up is still to come).
int WriteUnitSection(int force, FileHandle file, bool keepAwaitingSetUp = false);
int ReadUnitSection(int force, FileHandle file);
int WriteUnitRecords(int force, FileHandle file, bool keepAwaitingSetUp = false);
int ReadUnitRecords(int force, FileHandle file);
int WriteArtillerySection(int force, FileHandle file);
int ReadArtillerySection(int force, FileHandle file);
int WriteArtilleryRecords(int force, FileHandle file);
int ReadArtilleryRecords(int force, FileHandle file);
int WriteAirSortieList(int force, FileHandle file);
int ReadAirSortieList(int force, FileHandle file);

// A list section in the form g_compressSaves chooses.
int WriteListSection(int listCode, FileHandle file);
int ReadListSection(int listCode, FileHandle file);

// The sections of the battlefield lists that hold records (smoke clouds, wrecks, unit tallies,
// minefields, entrenchments, bridges, obstacles, landing zones), in that order, as saved games
// and the network situation file both store them.
int WriteBattlefieldListSections(FileHandle file);
// Reads the battlefield list sections the header says are present, in the same order; the
// known minefield regions are rebuilt once the minefields are in.
int ReadBattlefieldListSections(const SituationHeader& h, FileHandle file);

// Frees every node of a global list.
void FreeGlobalList(int listCode);

// The two lists a saved game always stores plain: restricted areas and optional group uses.
int WriteRestrictedAreas(FileHandle file);
int ReadRestrictedAreas(FileHandle file);
int WriteOptionalGroupUses(FileHandle file);
int ReadOptionalGroupUses(FileHandle file);
