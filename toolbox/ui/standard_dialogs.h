// Standard dialogs: the OK and Cancel buttons, the Yes/No question, the one-button message and
// the platform's message box.
#pragma once
#include <string>

struct PortRecord;
struct DialogItem;

// A push button of size 10 that tracks its press, with the string-table text textId (fallback
// when the table lacks it).
DialogItem* AddStandardButton(PortRecord* dialog, int id, int textId, const char* fallback,
                              int left, int top, int right, int bottom);
// A push button with id 1 and "OK" (string 6116), size 10, tracking its press.
DialogItem* AddOkButton(PortRecord* dialog, int left, int top, int right, int bottom);
// The same with id 2 and "Cancel" (string 7544).
DialogItem* AddCancelButton(PortRecord* dialog, int left, int top, int right, int bottom);
// 1 for Yes, 0 otherwise (No, or a network message that must be served). The question is the
// string-table text base + index (French: base + 500 + index) when base is non-zero, else text.
// Width and height 0 make 354 x 108.
int AskYesNo(int greyMenus, int width, int height, int textBase, int textIndex, const char* text);
// The same question for an answer that is kept for good and that nothing could ask for again:
// only Yes or No ends it. A network message that comes meanwhile stays stored, unread, for the
// loop after the question, and the question rests and takes the player's answer.
int AskYesNoUntilAnswered(int greyMenus, int width, int height, int textBase, int textIndex,
                          const char* text);
// Shows the message (string-table base + index when base is non-zero) until it is acknowledged.
void ShowMessageDialog(int greyMenus, int textBase, int textIndex, const char* text);
// The platform's message box owned by the port's window; its answer.
int PortMessageBox(PortRecord* port, const char* text, const char* caption, unsigned style);
