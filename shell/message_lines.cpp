/*
 * Fills the two fixed text buffers that the status bar shows, then has the bar drawn at once or
 * its message area invalidated for a later paint. The standing notice lives in a buffer of its own
 * and is copied into the first line at each clearing.
 */
#include "shell/message_lines.h"

#include <cstring>

#include "shell/main_window.h"
#include "shell/status_bar.h"
#include "toolbox/texts.h"

char g_messageLine1[256] = {};
char g_messageLine2[256] = {};

namespace {

char s_standingNotice[256] = {};

// A non-zero base wins over the text; with neither, the line ends up empty.
void FillLine(char* line, int base, int offset, const char* text) {
  line[0] = '\0';
  if (base != 0) {
    LoadText(line, base, offset);
  } else if (text != nullptr && text[0] != '\0') {
    std::strncpy(line, text, 255);
    // strncpy writes no terminator when the text has 255 characters or more.
    line[255] = '\0';
  }
}

void Show(int redrawNow) {
  if (redrawNow) {
    DrawStatusBar();
  } else {
    InvalidateMessageArea();
  }
}

}  // namespace

void SetMessageLines(int redrawNow, int base1, int offset1, int base2, int offset2,
                     const char* text1, const char* text2) {
  FillLine(g_messageLine1, base1, offset1, text1);
  FillLine(g_messageLine2, base2, offset2, text2);
  Show(redrawNow);
}

void SetMessageLine2(int redrawNow, int base, int offset, const char* text) {
  FillLine(g_messageLine2, base, offset, text);
  Show(redrawNow);
}

void ClearMessageLines() {
  std::strcpy(g_messageLine1, s_standingNotice);
  g_messageLine2[0] = '\0';
  InvalidateMessageArea();
}

void SetStandingNotice(const char* text) {
  FillLine(s_standingNotice, 0, 0, text);
}

void InvalidateMessageArea() {
  if (g_mainWindow == nullptr || g_mainWindow->window == nullptr) return;
  ShortRect area = StatusStripRect();
  area.left = int16_t(area.left + STATUS_CLOCK_WIDTH);
  InvalidatePortRect(g_mainWindow, &area);
}
