// Force passwords at rest. The 16-byte password field of a force never holds the password
// itself: it holds a marked, salted hash of the upper-cased password (so that comparison stays
// case-insensitive), printable and without NUL inside, at most 15 characters, and starting with
// '*' when the password did (a Blue password starting with '*' changes the loading rules).
// Fields written by older files in the clear still work: they are compared as text.
#pragma once

constexpr int PASSWORD_FIELD_SIZE = 16;
constexpr int PASSWORD_MAX_LENGTH = 15;

// Stores the safe form of `clear` (at most 15 characters are taken); an empty text clears it.
// False, with the field unchanged, when the hash could not be made.
bool SetForcePassword(char* field, const char* clear);
// True when `entered` is the field's password, letter case aside. An empty field matches only
// an empty entry; an entry of 16 characters or more never matches.
bool PasswordMatches(const char* field, const char* entered);
bool PasswordIsSet(const char* field);
bool PasswordStartsWithStar(const char* field);
// True when the field holds the hashed form (not a password kept in the clear).
bool PasswordIsHashed(const char* field);
