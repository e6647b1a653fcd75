/*
 * Reads an optional group resource front to back through a cursor that checks the remaining bytes
 * before each read. The parser takes the display name, the header words, the group records and
 * then the unit records, and gives up with a reason at the first one that does not fit. The output
 * may be partly filled by then.
 */
#include "gamedata/optional_group_records.h"

#include "gamedata/le_bytes.h"
#include "gamedata/units.h"

namespace {

// The blank fills index 0, so force 1 picks B and its player list is OPTB.
constexpr char kForceLetters[] = " BRNGIOLY";

// A bounded reader of the resource's little-endian words.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Word(std::int16_t* out) {
    if (!Have(2)) return false;
    *out = GetI16(data_ + at_);
    at_ += 2;
    return true;
  }
  bool Words(std::int16_t* out, int n) {
    for (int i = 0; i < n; ++i) {
      if (!Word(&out[i])) return false;
    }
    return true;
  }
  // A length byte and its characters, filling whole words.
  bool Name(std::string* out) {
    if (!Have(1)) return false;
    const std::size_t n = data_[at_];
    // The length byte counts toward the padding: 3 characters take 4 bytes in all, and 4
    // characters take 6.
    const std::size_t padded = (n / 2 + 1) * 2;
    if (!Have(padded)) return false;
    out->assign(reinterpret_cast<const char*>(data_ + at_ + 1), n);
    at_ += padded;
    return true;
  }

 private:
  // The cursor moves only after this test has passed, so it never exceeds size_ and the unsigned
  // subtraction cannot wrap.
  bool Have(std::size_t bytes) const { return data_ != nullptr && bytes <= size_ - at_; }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

std::string OptionalListType(int force, bool computerVariants) {
  if (force < 1 || force >= FORCE_SLOTS) return {};
  return std::string(computerVariants ? "OPD" : "OPT") + kForceLetters[force];
}

bool ParseOptionalGroup(const std::uint8_t* data, std::size_t size, OptionalGroup* out,
                        std::string* error) {
  Reader r(data, size);
  auto fail = [&](const char* why) {
    if (error != nullptr) *error = why;
    return false;
  };
  std::int16_t onceOnly = 0, unused[9] = {}, groups = 0;
  if (!r.Name(&out->displayName) || !r.Word(&onceOnly) || !r.Words(unused, 9) ||
      !r.Word(&groups)) {
    return fail("the optional group is too short");
  }
  out->onceOnly = onceOnly == 0;
  if (groups < 1) return fail("the optional group holds no group record");
  for (int g = 0; g < groups; ++g) {
    ScenarioGroupRecord record;
    if (!r.Name(&record.name) || !r.Words(record.words, OOB_GROUP_WORDS)) {
      return fail("the optional group's group records run past its end");
    }
    // Later group records are read only to move the cursor on to the unit count.
    if (g == 0) out->group = record;
  }
  std::int16_t units = 0;
  if (!r.Word(&units) || units < 0) return fail("the optional group has no unit count");
  for (int u = 0; u < units; ++u) {
    ScenarioUnitRecord record;
    if (!r.Words(record.words, OOB_UNIT_WORDS)) {
      return fail("the optional group's unit records run past its end");
    }
    // Units are added behind those already in the output, so the caller passes an empty one.
    out->units.push_back(record);
  }
  return true;
}
