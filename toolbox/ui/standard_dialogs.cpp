#include "toolbox/ui/standard_dialogs.h"

#include <cstring>

#include "gamedata/preferences.h"
#include "platform/ui/font.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/text.h"
#include "platform/ui/window.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_routing.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/texts.h"

namespace {

constexpr int kTextYes = 15068;
constexpr int kTextNo = 15069;

void ShowAndDraw(PortRecord* dialog) {
  DialogShowHook(0);
  ShowWindowNoActivate(dialog);
  DialogShowHook(-1);
  DrawMockDialog(dialog, 0);
}

// The height the question's text takes in its box of this width, in the box's own font (bold,
// size 10, drawn one pixel in from the left); 0 when the font cannot be made.
int QuestionTextHeight(const char* text, int boxWidth) {
  FontHandle font = MakeFont(nullptr, 3, 11, 1);
  if (font == nullptr) return 0;
  const int lines = int(pf::WrapText(*font, text, boxWidth - 1).size());
  const int height = lines * font->Metrics().height;
  DeleteGdiObject(font);
  return height;
}

// A box too small for its question grows so that nothing of the text is cut off, as the
// system's message boxes do: first wider, up to the standard question's width, then higher.
void FitQuestion(const char* text, int* width, int* height) {
  constexpr int kStandardWidth = 354;
  constexpr int kMargins = 10 + 40;  // above the text; below it, the buttons' row
  int need = QuestionTextHeight(text, *width - 20);
  if (need > *height - kMargins && *width < kStandardWidth) {
    *width = kStandardWidth;
    need = QuestionTextHeight(text, *width - 20);
  }
  if (need > *height - kMargins) *height = need + kMargins;
}

// Runs the dialog until the index output is one of the two answers or a network message (which a
// dialog that rests while one waits is never told of).
int RunUntil(PortRecord* dialog, int menuFlag, int answerA, int answerB) {
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, dialog, &index, &id, nullptr, menuFlag);
    if (index == answerA || index == answerB || index == HIT_NETWORK_MESSAGE) return index;
  }
}

// The Yes/No question; untilAnswered: only the player's answer ends it (a waiting network message
// stays stored, unread, and the question rests meanwhile), else such a message ends it as No.
int AskQuestion(bool untilAnswered, int greyMenus, int width, int height, int textBase,
                int textIndex, const char* text) {
  if (width == 0 && height == 0) {
    width = 354;
    height = 108;
  }
  char question[256] = {};
  if (textBase != 0) {
    LoadText(question, g_language == 2 ? textBase + 500 + textIndex : textBase + textIndex, 0);
  } else if (text) {
    std::strncpy(question, text, 255);
  }
  FitQuestion(question, &width, &height);
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (!dialog) return 0;
  SetCurrentPort(dialog);
  if (greyMenus) g_dialogRouting->GreyMenusForDialog();
  dialog->defaultItem =
      AddStandardButton(dialog, 1, kTextYes, "Yes", width - 60, height - 30, width - 10, height - 10);
  AddStandardButton(dialog, 2, kTextNo, "No", width - 120, height - 30, width - 70, height - 10);
  ShortRect box;
  MakeRect(&box, 10, 10, width - 10, height - 40);
  AddDialogItem(dialog, 1, &box, question, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
  ShowAndDraw(dialog);
  if (untilAnswered) RestWhileMessageWaits(dialog);
  int answer = RunUntil(dialog, 0, 1, 2);
  DisposeProgramWindow(dialog);
  if (greyMenus) g_dialogRouting->RestoreMenusAfterDialog();
  SetCurrentPort(saved);
  return answer == 1 ? 1 : 0;
}

}  // namespace

int AskYesNo(int greyMenus, int width, int height, int textBase, int textIndex, const char* text) {
  return AskQuestion(false, greyMenus, width, height, textBase, textIndex, text);
}

int AskYesNoUntilAnswered(int greyMenus, int width, int height, int textBase, int textIndex,
                          const char* text) {
  return AskQuestion(true, greyMenus, width, height, textBase, textIndex, text);
}

void ShowMessageDialog(int greyMenus, int textBase, int textIndex, const char* text) {
  InitCursor();
  char message[256] = {};
  if (textBase != 0) {
    LoadText(message, textBase + textIndex, 0);
  } else if (text) {
    std::strncpy(message, text, 255);
  }
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, 324, 108, "", nullptr);
  if (!dialog) return;
  SetCurrentPort(dialog);
  if (greyMenus) g_dialogRouting->GreyMenusForDialog();
  dialog->defaultItem = AddOkButton(dialog, 264, 78, 314, 98);
  ShortRect box;
  MakeRect(&box, 6, 8, 315, 69);
  AddDialogItem(dialog, 1, &box, message, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
  ShowAndDraw(dialog);
  RunUntil(dialog, 1, 1, 1);
  DisposeProgramWindow(dialog);
  if (greyMenus) g_dialogRouting->RestoreMenusAfterDialog();
  SetCurrentPort(saved);
}

int PortMessageBox(PortRecord* port, const char* text, const char* caption, unsigned style) {
  return pf::MessageBox(port ? port->window : nullptr, text ? text : "", caption ? caption : "",
                        style);
}
