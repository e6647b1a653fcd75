// Texts: string-table texts by list base and index, parameter substitution, the appenders that
// build messages and report lines, number formatting and conversions, force colour names.
//
// A text is a zero-terminated Windows-1252 string in a 256-byte buffer: at most 255 characters.
// The bounded appenders and CopyText refuse a result over 255 characters as a whole; every other
// routine here cuts its result at 255 characters, so no buffer of 256 bytes ever overflows.
#pragma once
#include <cstdint>
#include <string>

inline constexpr int kMaxTextLength = 255;

// Loading (the French variant of a text, where a caller wants it, is base + 500).
int LoadText(char* buffer, int base, int index);    // missing id: empty text, 0
int LoadTextAt(char* buffer, int base, int index);  // missing id: buffer untouched, 0
// The text of one id as a string (cut at 255 characters); a missing id gives an empty string.
std::string LoadTextString(int id);
// The text an alert shows: the string-table text base + offset when the offset is non-zero,
// else `text`, else nothing. A text id goes in as the offset (base 0).
void AlertText(char* out, int textBase, int textOffset, const char* text);

// Parameters.
void SubstituteParams(char* text, const char* p0, const char* p1, const char* p2, const char* p3);
void SubstituteCaret(const char* param, char* text);

// Bounded appenders and copy: they do nothing when the result would exceed 255 characters.
void AppendText(char* text, const char* more);
void AppendTextById(char* text, int base, int index);
void AppendNumber(char* text, std::int32_t number);
void AppendChar(char* text, char c);
void CopyText(const char* from, char* to);
void AppendCrLf(char* text, int capacity);

// Appenders for short texts (cut at 255 characters).
void AppendBackslash(char* text);
void AppendColon(char* text);
void AppendZero(char* text);
void AppendCommaSpace(char* text);
void AppendColonSpace(char* text);
void AppendDash(char* text);
void AppendSpacedDash(char* text);
void AppendOpenBracket(char* text);
void AppendCloseBracket(char* text);
void AppendSpace(char* text);
void AppendNewline(char* text);
void AppendPeriod(char* text);
void AppendPeriodSpace(char* text);
void AppendSlash(char* text);

// Numbers.
void AppendDecimal(char* text, int decimals, double value);
void NumberToText(std::int32_t number, char* out);
// Saturates at the limits of a signed 32-bit number.
std::int32_t TextToNumber(const char* text, std::int32_t* out);

// Names and comparisons.
int EqualText(const char* a, const char* b, int caseSensitive);
int CompareNamesStarFirst(const char* a, const char* b);
void PascalToCString(unsigned char* buffer);
