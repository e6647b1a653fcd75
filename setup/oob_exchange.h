// Order-of-battle exchange files: a force's units as tab-separated text a spreadsheet can open
// and edit, written by File > Export Order of Battle and read back by File > Import.
//
// Every cell is text followed by one terminator byte: TAB between cells, CR at the end of a
// line (no LF). Cells that begin with ";" are comments.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/files.h"

struct UnitRecord;

constexpr int OOB_FILE_MAGIC = 5021;
constexpr int OOB_CELL_LIMIT = 250;

// Writes min(length, 250) characters and the terminator as one block.
int WriteCell(FileHandle file, const char* text, char terminator);
int WriteOobUnitLine(UnitRecord* unit, FileHandle file);
// The unit lines of the force: each transport followed by its loads, then loads whose transport
// was not written.
int WriteForceOob(int force, FileHandle file);
// The whole file of the force: the three heading lines, the unit lines and the end line.
int WriteOobFile(int force, FileHandle file);

// Cell readers, one byte at a time; text receives at most 255 characters (the rest of a longer
// cell is skipped), value its decimal value. Their result is the byte reader's.
int ReadNumberCell(FileHandle file, char* text, std::int32_t* value);
int ReadTextCell(FileHandle file, char* text, std::int32_t* value);
int ReadLineRestCell(FileHandle file, char* text, std::int32_t* value);

// Reads the file's first line: 1 when it holds the magic (5021, or 5022), else 0.
int ReadOobMagic(FileHandle file);
// 1 when a unit of the force awaits set-up.
int ForceHasUnitsAwaitingSetup(int force);

// Reads an exchange file into a force after the options were chosen: 0 and the force when every
// line was good and every unit was made; otherwise nothing of the game is changed and `error`
// holds the reason. The first line (the magic) has been read already (ReadOobMagic).
int ImportOobFile(FileHandle file, int toDeploymentWindow, int recoverPins, int* force,
                  std::string* error);
