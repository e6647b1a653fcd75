/*
 * Builds messages in the caller's own fixed buffers: a text is fetched from the program module's
 * string table, its carets are replaced, and further pieces are added at the terminator. Table
 * reads go through LoadFromTable, which finds nothing until g_programModule is open. StoreCut and
 * AppendCut enforce the length limit by cutting, while AppendText and CopyText test the length
 * first and leave the target as it was. Appenders find the end by scanning for the terminator, so
 * a buffer must hold a valid text before the first append.
 */
#include "toolbox/texts.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "toolbox/resources.h"

namespace {

// The program's string table allows texts of 254 characters and a terminator.
constexpr std::size_t kMaxLoadedLength = 254;

std::size_t Length(const char* text) {
  return std::strlen(text);
}

// Puts s into a 256-byte text buffer, cut at 255 characters.
void StoreCut(char* text, const std::string& s) {
  std::size_t n = std::min<std::size_t>(s.size(), kMaxTextLength);
  std::memcpy(text, s.data(), n);
  text[n] = '\0';
}

// Appends as much of `more` as fits in 255 characters.
void AppendCut(char* text, const char* more) {
  std::size_t length = Length(text);
  // The test keeps the unsigned subtraction from wrapping round to a huge room when the text is
  // already at the limit.
  std::size_t room = length < kMaxTextLength ? kMaxTextLength - length : 0;
  std::size_t n = std::min(std::strlen(more), room);
  std::memcpy(text + length, more, n);
  text[length + n] = '\0';
}

bool LoadFromTable(int id, std::string* out) {
  if (!g_programModule || !g_programModule->LoadString(id, out)) return false;
  if (out->size() > kMaxLoadedLength) out->resize(kMaxLoadedLength);
  return true;
}

// Letter case folding over Windows-1252.
unsigned char Fold(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  // 0xD7 is the multiplication sign, which sits among the accented capitals but has no lower-case
  // form.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
  // This capital's small letter is not at a fixed distance like the others, so it needs its own
  // case.
  if (c == 0x9F) return 0xFF;
  return c;
}

int CompareIgnoringCase(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    int d = int(Fold(*x)) - int(Fold(*y));
    // Equal folded bytes with *x at zero mean that both texts have ended, so neither pointer runs
    // past its terminator.
    if (d != 0 || *x == 0) return d;
  }
}

std::string Decimal(std::int64_t n) {
  return std::to_string(n);
}

}  // namespace

int LoadText(char* buffer, int base, int index) {
  std::string s;
  if (!LoadFromTable(base + index, &s)) {
    buffer[0] = '\0';
    return 0;
  }
  StoreCut(buffer, s);
  return int(s.size());
}

void AlertText(char* out, int textBase, int textOffset, const char* text) {
  out[0] = '\0';
  // A non-zero offset decides the source for good: if its id is missing the alert is empty, and
  // `text` is not used instead.
  if (textOffset != 0) {
    LoadText(out, textBase + textOffset, 0);
  } else if (text != nullptr) {
    std::strncpy(out, text, kMaxTextLength);
    // strncpy writes no terminator when the source has 255 characters or more.
    out[kMaxTextLength] = '\0';
  }
}

std::string LoadTextString(int id) {
  char buffer[kMaxTextLength + 1];
  LoadText(buffer, id, 0);
  return buffer;
}

int LoadTextAt(char* buffer, int base, int index) {
  std::string s;
  if (!LoadFromTable(base + index, &s)) return 0;
  StoreCut(buffer, s);
  return int(s.size());
}

void SubstituteParams(char* text, const char* p0, const char* p1, const char* p2, const char* p3) {
  const char* params[4] = {p0, p1, p2, p3};
  // Working on a copy lets the result grow past the buffer size while it is built; only the
  // finished text is cut. Inserted parameters are not scanned again, so a caret inside one stays
  // as it is.
  std::string work = text, result;
  for (std::size_t i = 0; i < work.size(); ++i) {
    if (work[i] != '^') {
      result += work[i];
      continue;
    }
    if (i + 1 >= work.size()) break;  // a caret at the very end is dropped
    char which = work[++i];
    // The pair disappears when the parameter is null or the character is not 0 to 3: "a^7b"
    // becomes "ab".
    if (which >= '0' && which <= '3' && params[which - '0']) result += params[which - '0'];
  }
  StoreCut(text, result);
}

// Replaces the first caret only, so repeated calls fill the carets from left to right. A caret
// inside param would be the one the next call finds.
void SubstituteCaret(const char* param, char* text) {
  char* caret = std::strchr(text, '^');
  if (!caret) return;
  std::string result(text, caret);
  result += param ? param : "";
  result += caret + 1;
  StoreCut(text, result);
}

void AppendText(char* text, const char* more) {
  if (Length(text) + std::strlen(more) <= std::size_t(kMaxTextLength)) std::strcat(text, more);
}

void AppendTextById(char* text, int base, int index) {
  std::string s;
  if (LoadFromTable(base + index, &s)) AppendText(text, s.c_str());
}

// Added whole or not at all, so a full buffer cannot show a number with its last digits missing.
void AppendNumber(char* text, std::int32_t number) {
  AppendText(text, Decimal(number).c_str());
}

void AppendChar(char* text, char c) {
  std::size_t length = Length(text);
  if (length >= std::size_t(kMaxTextLength)) return;
  text[length] = c;
  text[length + 1] = '\0';
}

void CopyText(const char* from, char* to) {
  if (strnlen(from, kMaxTextLength + 1) <= std::size_t(kMaxTextLength)) std::strcpy(to, from);
}

void AppendCrLf(char* text, int capacity) {
  // Counts two characters and the terminator, and the strict comparison leaves one byte spare:
  // with capacity 256 a text of 252 characters is extended and one of 253 is not.
  if (int(Length(text)) + 3 < capacity) std::strcat(text, "\r\n");
}

void AppendBackslash(char* text) {
  AppendCut(text, "\\");
}
void AppendColon(char* text) {
  AppendCut(text, ":");
}
void AppendZero(char* text) {
  AppendCut(text, "0");
}
void AppendCommaSpace(char* text) {
  AppendCut(text, ", ");
}
void AppendColonSpace(char* text) {
  AppendCut(text, ": ");
}
void AppendDash(char* text) {
  AppendCut(text, "-");
}
void AppendSpacedDash(char* text) {
  AppendCut(text, " - ");
}
void AppendOpenBracket(char* text) {
  AppendCut(text, "[");
}
void AppendCloseBracket(char* text) {
  AppendCut(text, "]");
}
void AppendSpace(char* text) {
  AppendCut(text, " ");
}
void AppendNewline(char* text) {
  AppendCut(text, "\n");
}
void AppendPeriod(char* text) {
  AppendCut(text, ".");
}
void AppendPeriodSpace(char* text) {
  AppendCut(text, ". ");
}
void AppendSlash(char* text) {
  AppendCut(text, "/");
}

// With one decimal, 2.95 becomes 2.99 and prints as "2.9", while 2.97 becomes 3.01 and prints as
// "3", since trailing zeros and an empty fraction are dropped.
void AppendDecimal(char* text, int decimals, double value) {
  // Adding 0.4 units of the last decimal before truncating rounds up only from 0.6 units on;
  // report lines have always shown values that way.
  static const double kNudge[4] = {0.4, 0.04, 0.004, 0.0004};
  static const double kScale[4] = {1.0, 10.0, 100.0, 1000.0};
  int d = decimals < 0 ? 0 : decimals > 3 ? 3 : decimals;
  std::string out;
  if (value < 0) {  // callers pass non-negative values; a negative one keeps its sign
    out = "-";
    value = -value;
  }
  if (!(value == value)) value = 0;  // not a number
  double y = value + kNudge[d];
  constexpr double kLimit = 9.0e15;  // whole numbers stay exact in a double below this
  if (y > kLimit) y = kLimit;
  std::int64_t whole = std::int64_t(y);
  out += Decimal(whole);
  if (d > 0) {
    std::int64_t fraction = std::int64_t((y - double(whole)) * kScale[d]);
    std::string digits = Decimal(fraction);
    // Restores the zeros an integer loses in front: 1.05 with two decimals gives the fraction 5,
    // which must become "05" to print "1.05".
    digits.insert(0, std::size_t(d) > digits.size() ? std::size_t(d) - digits.size() : 0, '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) out += "." + digits;
  }
  AppendCut(text, out.c_str());
}

void NumberToText(std::int32_t number, char* out) {
  StoreCut(out, Decimal(number));
}

std::int32_t TextToNumber(const char* text, std::int32_t* out) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::int64_t n = 0;
  // One above the largest positive value, so that the digits of -2147483648 are still read
  // exactly. Once n reaches it, further digits are skipped, which keeps the 64-bit sum from
  // overflowing however long the text is.
  constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (n < kLimit) n = n * 10 + (*p - '0');
  if (negative) n = -n;
  if (n > std::numeric_limits<std::int32_t>::max()) n = std::numeric_limits<std::int32_t>::max();
  if (n < std::numeric_limits<std::int32_t>::min()) n = std::numeric_limits<std::int32_t>::min();
  if (out) *out = std::int32_t(n);
  return std::int32_t(n);
}

int EqualText(const char* a, const char* b, int caseSensitive) {
  return caseSensitive ? std::strcmp(a, b) == 0 : CompareIgnoringCase(a, b) == 0;
}

int CompareNamesStarFirst(const char* a, const char* b) {
  bool starA = a[0] == '*', starB = b[0] == '*';
  // A plain comparison would put names starting with a space or another character below '*' ahead
  // of the starred ones.
  if (starA != starB) return starA ? -1 : 1;
  return CompareIgnoringCase(a, b);
}

void PascalToCString(unsigned char* buffer) {
  std::size_t length = buffer[0];
  // The ranges overlap, so memcpy would not do. The length was read first because this move
  // overwrites its byte.
  std::memmove(buffer, buffer + 1, length);
  buffer[length] = '\0';
}
