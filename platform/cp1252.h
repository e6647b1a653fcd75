// Windows-1252, the 8-bit character set every text of the program is kept in, and its
// conversions to Unicode (for glyph lookup) and UTF-8 (for the clipboard and file names).
#pragma once
#include <string>
#include <string_view>

namespace pf {

// The Unicode code point of a Windows-1252 byte. The five bytes the set leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, so every byte
// survives a round trip.
char32_t Cp1252ToUnicode(unsigned char c);

// The Windows-1252 byte of a code point; false when the set has no such character.
bool UnicodeToCp1252(char32_t code, unsigned char* out);

// Converts Windows-1252 bytes to UTF-8. Never fails.
std::string Cp1252ToUtf8(std::string_view text);

// Converts UTF-8 to Windows-1252 bytes. Characters the set lacks and malformed UTF-8 sequences
// become `replacement`.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');

}  // namespace pf
