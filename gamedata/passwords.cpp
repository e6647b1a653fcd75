/*
 * Stores force passwords as salted hashes and checks entries against them. A stored field is an
 * optional star, the mark, the salt characters and the digest characters, closed by a zero.
 * Setting and matching both raise the text to upper case first, so case does not count, and both
 * go through Digest with the salt in its stored spelling. Fields without this form are compared as
 * clear text.
 */
#include "gamedata/passwords.h"

#include <sodium.h>

#include <cstring>

namespace {

constexpr char kMark = '~';
constexpr int kSaltChars = 4;    // 3 random bytes
constexpr int kDigestChars = 9;  // 54 bits of the hash
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr char kDomain[] = "korvan4-passwd";  // fills the hash salt beyond the stored bytes

// Upper case of a Windows-1252 character.
unsigned char UpperCp1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // 0xF7 is the division sign, which has no upper case.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
  if (c == 0xFF) return 0x9F;
  return c;
}

void Upper(const char* in, char* out, size_t max) {
  size_t n = 0;
  // Stops after max characters, so out needs room for max + 1.
  for (; in[n] != '\0' && n < max; ++n) {
    out[n] = static_cast<char>(UpperCp1252(static_cast<unsigned char>(in[n])));
  }
  out[n] = '\0';
}

bool InAlphabet(char c) {
  return c != '\0' && std::strchr(kAlphabet, c) != nullptr;
}

// The digest characters for a password and the salt characters.
bool Digest(const char* upper, const char* saltChars, char out[kDigestChars]) {
  if (sodium_init() < 0) return false;
  unsigned char salt[crypto_pwhash_SALTBYTES] = {};
  std::memcpy(salt, saltChars, kSaltChars);
  // The 4 salt characters and the first 12 of kDomain fill the 16 salt bytes. Changing that text
  // or the cost settings below makes every stored digest fail to match.
  std::memcpy(salt + kSaltChars, kDomain, sizeof salt - kSaltChars);
  unsigned char hash[16];
  if (crypto_pwhash(hash, sizeof hash, upper, std::strlen(upper), salt,
                    crypto_pwhash_OPSLIMIT_INTERACTIVE, 8u * 1024u * 1024u,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return false;
  }
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | hash[i];
  // Takes six bits at a time from the top: the shifts run 58, 52 and so on down to 10, leaving the
  // lowest 10 bits unused.
  for (int i = 0; i < kDigestChars; ++i) out[i] = kAlphabet[(bits >> (58 - 6 * i)) & 63];
  sodium_memzero(hash, sizeof hash);
  return true;
}

int MarkAt(const char* field) {
  // The mark's index: 1 behind a leading star, else 0.
  return field[0] == '*' ? 1 : 0;
}

}  // namespace

bool PasswordIsHashed(const char* field) {
  const int at = MarkAt(field);
  if (field[at] != kMark) return false;
  for (int i = 1; i <= kSaltChars + kDigestChars; ++i) {
    if (!InAlphabet(field[at + i])) return false;
  }
  return field[at + 1 + kSaltChars + kDigestChars] == '\0';
}

bool SetForcePassword(char* field, const char* clear) {
  if (clear == nullptr || clear[0] == '\0') {
    // An empty password clears the whole field, which then counts as not set.
    std::memset(field, 0, PASSWORD_FIELD_SIZE);
    return true;
  }
  char upper[PASSWORD_MAX_LENGTH + 1];
  Upper(clear, upper, PASSWORD_MAX_LENGTH);
  // The star is stored in the clear so that PasswordStartsWithStar can see it without the
  // password.
  const int at = upper[0] == '*' ? 1 : 0;
  char stored[PASSWORD_FIELD_SIZE] = {};
  if (at) stored[0] = '*';
  stored[at] = kMark;
  unsigned char salt[3];
  bool made = sodium_init() >= 0;
  if (made) {
    randombytes_buf(salt, sizeof salt);
    const uint32_t s = (salt[0] << 16) | (salt[1] << 8) | salt[2];
    // The 24 random bits make four characters of six bits each.
    for (int i = 0; i < kSaltChars; ++i) stored[at + 1 + i] = kAlphabet[(s >> (18 - 6 * i)) & 63];
    made = Digest(upper, stored + at + 1, stored + at + 1 + kSaltChars);
  }
  sodium_memzero(upper, sizeof upper);
  // A failure keeps the old password rather than leaving the force unguarded.
  if (made) std::memcpy(field, stored, PASSWORD_FIELD_SIZE);
  return made;
}

bool PasswordMatches(const char* field, const char* entered) {
  if (entered == nullptr) entered = "";
  // Without this test Upper would cut a longer entry and only its beginning would be compared.
  if (std::strlen(entered) > static_cast<size_t>(PASSWORD_MAX_LENGTH)) return false;
  char upper[PASSWORD_MAX_LENGTH + 1];
  Upper(entered, upper, PASSWORD_MAX_LENGTH);
  if (!PasswordIsHashed(field)) {
    // A password kept in the clear by an older file.
    char stored[PASSWORD_FIELD_SIZE];
    Upper(field, stored, PASSWORD_MAX_LENGTH);
    return std::strcmp(stored, upper) == 0;
  }
  const int at = MarkAt(field);
  if ((upper[0] == '*') != (at == 1)) return false;
  char digest[kDigestChars];
  if (!Digest(upper, field + at + 1, digest)) return false;
  // sodium_memcmp takes the same time wherever the digests differ.
  return sodium_memcmp(digest, field + at + 1 + kSaltChars, kDigestChars) == 0;
}

bool PasswordIsSet(const char* field) {
  return field[0] != '\0';
}

bool PasswordStartsWithStar(const char* field) {
  return field[0] == '*';
}
