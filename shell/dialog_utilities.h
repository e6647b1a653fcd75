// Helpers that many dialogs share: filling list rows and centring a new dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/color.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/screen_rect.h"

struct ScrollingList;
struct ListRow;
struct DialogItem;

// Check cells copied into every row SetListRow writes while count is non-zero.
struct NextRowCells {
  std::int16_t count = 0;
  DialogItem* cells[3] = {};
};
extern NextRowCells g_nextRowCells;

// Replaces row index (0-based) when the list has that many rows, else appends a row. A colour
// of 0 or less means black. Null without memory.
ListRow* SetListRow(const char* text, int index, ScrollingList* list, void* data, int value,
                    std::int32_t color);
// The same with the text of the string table at base + offset.
ListRow* SetListRowText(int textBase, int textOffset, int index, ScrollingList* list, void* data,
                        int value, std::int32_t color);

// A window that lets the player choose one of count texts (64 characters each) by double
// click: 1 with its 0-based index in *row, 0 when closed without a choice. Width and height of
// 0 or less make 320 x 300; topLeft null centres it.
int ListChoiceWindow(int greyMenus, int width, int height, const char* title,
                     const char (*texts)[64], int count, int* row, const PackedPoint* topLeft);

// The help viewer of "zHelp\" + the file of the number: 0, or -999 when a network message
// interrupted it. A missing file is reported.
int ShowHelpText(int number, const PackedPoint* topLeft);
// The help file's name: three digits below 1000, one leading zero up to 9999, plain above.
void HelpFileName(int number, char* out, int size);
// Breaks the text into list rows of at most 70 characters at carriage returns and before the
// word that would cross column 70.
void WrapHelpText(int length, const char* text, ScrollingList* list);
std::vector<std::string> WrapHelpRows(const char* text, int length);
// Reads the help file (at most 20 000 bytes, line feeds dropped); false after the alert when it
// is missing, or quietly when it cannot be read whole.
bool ReadHelpText(int number, std::string* text);

// The force pickers: 1 Blue or 2 Red; 1 Allied or 2 OPFOR; the chosen forces as bits
// (force - 1) in *mask; one force 1..8. 0 when cancelled.
int PickBlueOrRed();
int PickAlliedOrOpfor();
void PickForces(std::int32_t* mask);
int PickForce();
// The force an Options tool works on: 0 when no force gives orders, Blue or Red as the player
// picks in solitaire, else the ordering force.
int ChooseToolForce();
