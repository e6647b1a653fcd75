// Clipboard text (Windows-1252 bytes; the SDL2 backend converts at the system's edge).
#pragma once
#include <string>
#include <string_view>

namespace pf {

std::string GetClipboardText();  // empty when the clipboard holds no text
void SetClipboardText(std::string_view text);

}  // namespace pf
