// Named reads of the artillery weapon words a battery record carries (word w of its weapon
// data lies at weaponData[w - 3]).
#pragma once

#include "gamedata/support_records.h"

// In hundreds of square metres for the whole battery, as SheafSide expects.
inline int BatterySheafArea(const ArtilleryRecord& r) {
  return r.weaponData[7 - 3];
}
inline int BatteryTubes(const ArtilleryRecord& r) {
  return r.weaponData[8 - 3];
}
// For one element; the caller multiplies it by the tubes firing.
inline int SheafAreaPerElement(const ArtilleryRecord& r) {
  return r.weaponData[9 - 3];
}
inline int RoundsPerTube(const ArtilleryRecord& r) {
  return r.weaponData[10 - 3];
}
// A table number from 1 to 6; others fall back to table 1 when looked up.
inline int HePersonnelTable(const ArtilleryRecord& r) {
  return r.weaponData[12 - 3];
}
// A table number from 1 to 7; others fall back to table 2.
inline int HeVehicleTable(const ArtilleryRecord& r) {
  return r.weaponData[13 - 3];
}
inline int IcmPersonnelTable(const ArtilleryRecord& r) {
  return r.weaponData[14 - 3];
}
inline int IcmVehicleTable(const ArtilleryRecord& r) {
  return r.weaponData[15 - 3];
}
inline int SmokeMinSeconds(const ArtilleryRecord& r) {
  return r.weaponData[17 - 3];
}
inline int SmokeMaxSeconds(const ArtilleryRecord& r) {
  return r.weaponData[18 - 3];
}
// More than a sound: ONE_SHOT_SOUND_ID here also changes the firing sound and the cloud left
// behind.
inline int ImpactSound(const ArtilleryRecord& r) {
  return r.weaponData[19 - 3];
}
// From here on each minimum is followed by its maximum in the next word, as 20 and 21 here.
inline int FirstSalvoMin(const ArtilleryRecord& r) {
  return r.weaponData[20 - 3];
}
inline int FirstSalvoMax(const ArtilleryRecord& r) {
  return r.weaponData[21 - 3];
}
inline int TrpShiftMin(const ArtilleryRecord& r) {
  return r.weaponData[22 - 3];
}
inline int TrpShiftMax(const ArtilleryRecord& r) {
  return r.weaponData[23 - 3];
}
inline int AdjustIntervalMin(const ArtilleryRecord& r) {
  return r.weaponData[24 - 3];
}
inline int AdjustIntervalMax(const ArtilleryRecord& r) {
  return r.weaponData[25 - 3];
}
inline int FfeIntervalMin(const ArtilleryRecord& r) {
  return r.weaponData[26 - 3];
}
inline int FfeIntervalMax(const ArtilleryRecord& r) {
  return r.weaponData[27 - 3];
}
