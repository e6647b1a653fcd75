// The rows of a list as plain text: into a file the player names, or onto the clipboard. Every
// row ends with CR LF.
#pragma once

#include <string>

struct ScrollingList;

// The list's rows as one text, each row followed by CR LF.
std::string ListRowsAsText(const ScrollingList* list);
// Asks for a file (proposing the name) and writes the rows: 0 saved, 1 cancelled, not created or
// no list, 94 a write failed (the file that was there stays as it was).
int SaveLinesAsText(const char* suggestedName, const ScrollingList* list);
// Puts the rows on the clipboard as plain text.
void CopyLinesToClipboard(const ScrollingList* list);
