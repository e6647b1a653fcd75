/*
 * Keeps the current port's font number, size and style in step with the font its context holds,
 * freeing the old font before making the next.
 */
#include "toolbox/ui/port_font.h"

#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"

void GetPortFont(int* font, int* size, int* style) {
  PortRecord* port = g_currentPort;
  *font = port ? port->fontId : 0;
  *size = port ? port->fontSize : 0;
  *style = port ? port->fontStyle : 0;
}

void SetPortFont(int font, int size, int style) {
  PortRecord* port = g_currentPort;
  if (!port || !port->dc) return;
  // Equal numbers are not enough: NewOffscreen copies them while its context still holds the
  // initial font.
  if (port->fontId == font && port->fontSize == size && port->fontStyle == style &&
      port->dc->font && port->dc->font != port->initialFont) {
    return;
  }
  // The context must let go of a font before it is deleted.
  const pf::Font* old = SelectFont(port->dc, port->initialFont);
  if (old && old != port->initialFont) DeleteGdiObject(const_cast<pf::Font*>(old));
  // The layouts of the game were made for size 10 drawn one step larger.
  FontHandle made = MakeFont(nullptr, font, size == 10 ? 11 : size, style);
  if (!made) return;
  SelectFont(port->dc, made);
  port->fontId = font;
  port->fontSize = std::int16_t(size);
  port->fontStyle = style;
}
