// The record decoders and the unit-data builders over arbitrary bytes: every one checks the size
// before it reads, and a decoded record encodes again without trouble.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/unit_types.h"
#include "gamedata/units.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out(UNIT_RECORD_SIZE);
  UnitRecord unit{};
  if (DecodeUnitRecord(data, size, &unit)) EncodeUnitRecord(unit, out.data());
  ForceRecord force{};
  if (DecodeForceRecord(data, size, &force)) EncodeForceRecord(force, out.data());
  ArtilleryRecord battery{};
  if (DecodeArtilleryRecord(data, size, &battery)) EncodeArtilleryRecord(battery, out.data());
  TaskGroup group{};
  if (DecodeTaskGroup(data, size, &group)) EncodeTaskGroup(group, out.data());
  MinefieldRecord minefield{};
  DecodeMinefieldRecord(data, size, &minefield);
  MissileInFlight missile{};
  DecodeMissileInFlight(data, size, &missile);
  UnitTypeRecord type{};
  BuildUnitType(data, size, 1, &type);
  WeaponRecord weapon{};
  BuildWeapon(data, size, 1, &weapon);
  AawpRecord aawp{};
  BuildAawp(data, size, &aawp);
  std::vector<pf::ColorRef> palette;
  BuildPaletteFromBitmap(data, size, &palette);
  return 0;
}
