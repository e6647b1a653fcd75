// Artillery weapon data: the 'AWPN' resource of a battery's weapon key, copied into its record.
#pragma once

#include <cstddef>
#include <cstdint>

struct ArtilleryRecord;

constexpr size_t AWPN_RESOURCE_WORDS = 34;

// Umpire's type summary entry: word 0 the caller's, 1 the key, 2 the name index, 3..8 words
// 28..33 of the resource.
struct ArtilleryTypeSummary {
  int16_t words[9];
};

// Copies words 0..27 of the record's 'AWPN' resource into it (and fills the summary when
// given). A missing or short resource leaves the record and the summary as they were.
void LoadArtilleryWeaponData(ArtilleryRecord* record, ArtilleryTypeSummary* summary);

// The same copy from resource bytes; false when they are shorter than the layout.
bool CopyArtilleryWeaponData(const uint8_t* data, size_t size, ArtilleryRecord* record,
                             ArtilleryTypeSummary* summary);
