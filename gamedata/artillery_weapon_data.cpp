/*
 * Copies one weapon key's resource into a battery's record and, when asked, into a type summary;
 * loading and copying are split so that the copy works on plain bytes.
 */
#include "gamedata/artillery_weapon_data.h"

#include "gamedata/le_bytes.h"
#include "gamedata/support_records.h"
#include "toolbox/resources.h"

bool CopyArtilleryWeaponData(const uint8_t* data, size_t size, ArtilleryRecord* record,
                             ArtilleryTypeSummary* summary) {
  // Checked before the first write, so a refusal leaves both outputs untouched.
  if (data == nullptr || size < AWPN_RESOURCE_WORDS * 2) return false;
  auto word = [data](int w) { return GetI16(data + 2 * w); };
  if (record != nullptr) {
    record->batteryNameIndex = word(0);
    record->nameIndex = word(1);
    record->adjusts = word(2);
    // Word 3 lands in weaponData[0] and word 27 in weaponData[24].
    for (int w = 3; w <= 27; ++w) record->weaponData[w - 3] = word(w);
  }
  if (summary != nullptr) {
    summary->words[1] = record != nullptr ? record->weaponKey : 0;
    summary->words[2] = word(0);
    for (int w = 28; w <= 33; ++w) summary->words[w - 25] = word(w);
  }
  return true;
}

void LoadArtilleryWeaponData(ArtilleryRecord* record, ArtilleryTypeSummary* summary) {
  if (record == nullptr) return;
  ResourceData res = LoadProgramResource("AWPN", record->weaponKey);
  CopyArtilleryWeaponData(res.data, res.size, record, summary);
}
