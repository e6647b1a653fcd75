// The text-lines window: a titled window with a list of lines that the player scrolls, copies
// to the clipboard and saves as text, moves by its title bar and, with a grip, makes taller. The
// reports, the game status report and the network's status, errors, sound and tool windows all
// run on it; what they do beyond that is theirs.
#pragma once

#include <cstdint>
#include <functional>

#include "toolbox/geometry.h"

struct DialogItem;
struct PortRecord;
struct ScrollingList;

// What a window's own handler made of a hit.
enum class LinesHit {
  kNotMine,  // not the window's own: the common handling takes it
  kHandled,
  kClose,
  kReopen,  // close, and the caller opens the window again
};

// The items most text-lines windows give these ids.
enum : int {
  LINES_LIST_ID = 201,
  LINES_COPY_ID = 202,
  LINES_SAVE_ID = 203,
};

struct TextLinesWindow {
  TextLinesWindow(PortRecord* window, ScrollingList* list) : window(window), list(list) {}
  // The Copy To Clipboard and Save As Text buttons and the name the save proposes.
  void CopyAndSave(int copy, int save, const char* name) {
    copyId = copy;
    saveId = save;
    fileName = name;
  }
  // The grip, the least height it drags to and where the new height is kept.
  void Grip(int id, int least, std::int16_t* kept) {
    gripId = id;
    minHeight = least;
    keptHeight = kept;
  }

  PortRecord* window = nullptr;
  // The lines; null leaves nothing to scroll, copy or save.
  ScrollingList* list = nullptr;
  int copyId = 0;  // 0: no such button
  int saveId = 0;
  const char* fileName = "";
  // After the save dialog has set the menus again (which lifts the main window): true brings the
  // window back in front and draws it, false only makes it the current port again.
  bool bringBackAfterSave = false;
  int gripId = 0;  // 0: no grip
  int minHeight = 0;
  std::int16_t* keptHeight = nullptr;
  // Where a title drag keeps the window's new top-left; null keeps it nowhere.
  PackedPoint* keptTopLeft = nullptr;
  // The arrow keys scroll as the wheel does; else only the wheel scrolls.
  bool arrowKeysScroll = true;
  // DialogEventStep's menuFlag: menu commands are dispatched while the window is open.
  int menuFlag = 0;
  // Before each wait for input (a window that closes at a time wakes itself).
  std::function<void()> beforeStep;
  // The window's own hits, offered before the common ones.
  std::function<LinesHit(int code)> ownHit;
  // After each hit: true closes the window.
  std::function<bool()> closeAfterHit;
};

// Runs the window's events until it closes (a close box, Escape, a network message or its own
// handler): 1 when it is to be opened again (the grip changed its height or the handler asked),
// else 0.
int RunTextLinesWindow(const TextLinesWindow& w);
// The list of lines in `rect`; the second form sets its rows' font. Null without memory.
ScrollingList* AddLinesList(PortRecord* window, const ShortRect& rect, int id);
ScrollingList* AddLinesList(PortRecord* window, const ShortRect& rect, int id, int fontId,
                            int fontSize);
// Save As Text at the right end of the row from top to bottom of a window `width` wide, Copy To
// Clipboard left of it (both as wide as their texts in the language); the copy button's left.
int AddCopyAndSaveButtons(PortRecord* window, int width, int top, int bottom, int copyId,
                          int saveId);
// A check box of the sprite sheet's pictures in `box` with its label to the right.
DialogItem* AddPictureCheckBox(PortRecord* window, const ShortRect& box, const char* label,
                               int value, int id);
// Lifts the window back in front of the main window, makes it current and draws it: after a
// nested window (the save dialog, the resupply window) has set the menus again.
void BringBackTextLinesWindow(PortRecord* window);
// Ends the window: its top-left kept (when keptTopLeft is given), the port that was current
// before it (saved) current again unless that was the window itself, the window disposed of.
void CloseTextLinesWindow(PortRecord* window, PortRecord* saved, PackedPoint* keptTopLeft);
