/*
 * Translates between single bytes and code points through a 32-entry table for 0x80..0x9F; other
 * bytes keep their value. Towards UTF-8, each byte is looked up and then encoded. On the way back,
 * each sequence is decoded and checked, then searched for in the same table, so the two directions
 * cannot disagree.
 */
#include "platform/cp1252.h"

#include <cstdint>

namespace pf {
namespace {

// 0x80..0x9F; the rest of the set equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// For example 0x20AC takes the three-byte branch: 0xE0|0x02, 0x80|0x02 and 0x80|0x2C give E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns false for a malformed sequence
// (i then moves past its first byte only).
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t* code) {
  const auto b0 = std::uint8_t(text[i]);
  int extra;
  char32_t c;
  char32_t minimum;
  if (b0 < 0x80) {
    *code = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return false;
  }
  // i + extra is the index of the sequence's last byte, so equality with the size already means
  // that byte is absent.
  if (i + extra >= text.size()) {  // sequence cut off by the end
    ++i;
    return false;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = std::uint8_t(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // Refuses overlong forms (C0 80 decodes to 0, below its minimum of 0x80), surrogates and values
  // beyond Unicode's last code point.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += extra + 1;
  *code = c;
  return true;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char c) {
  if (c >= 0x80 && c < 0xA0) return kHighControls[c - 0x80];
  return c;
}

bool UnicodeToCp1252(char32_t code, unsigned char* out) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    *out = static_cast<unsigned char>(code);
    return true;
  }
  // The index found is the byte's offset from 0x80: 0x20AC sits at 0 and gives 0x80. Code point
  // 0x80 itself is not in the table and fails.
  for (int k = 0; k < 32; ++k) {
    if (kHighControls[k] == code) {
      *out = static_cast<unsigned char>(0x80 + k);
      return true;
    }
  }
  return false;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code;
    unsigned char byte;
    // A failed decode advances one byte, so a cut-off sequence can yield several replacements: E2
    // 82 at the end of the text gives two.
    if (DecodeUtf8(text, i, &code) && UnicodeToCp1252(code, &byte)) {
      out += static_cast<char>(byte);
    } else {
      out += replacement;
    }
  }
  return out;
}

}  // namespace pf
