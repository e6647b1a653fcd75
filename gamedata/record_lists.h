// The singly linked record lists of a game seen uniformly: each record kind's byte size, record
// kind and codec, and the walks every list shares (count, tail, free).
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/record_io.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"

template <class R>
struct RecordTraits;

#define KORVAN_RECORD_TRAITS(Type, SIZE, KIND, Keys, Encoder, Decoder)   \
  template <>                                                            \
  struct RecordTraits<Type> {                                            \
    using KeyType = Keys;                                                \
    static constexpr size_t size = SIZE;                                 \
    static constexpr int kind = KIND;                                    \
    static void Encode(const Type& r, uint8_t* out) { Encoder(r, out); } \
    static bool Decode(const uint8_t* data, Type* r, Keys* k) {          \
      return Decoder(data, SIZE, r, k);                                  \
    }                                                                    \
  };

KORVAN_RECORD_TRAITS(UnitRecord, UNIT_RECORD_SIZE, KIND_UNIT, UnitLinkKeys, EncodeUnitRecord,
                     DecodeUnitRecord)
KORVAN_RECORD_TRAITS(ArtilleryRecord, ARTILLERY_RECORD_SIZE, KIND_ARTILLERY, LinkKeys,
                     EncodeArtilleryRecord, DecodeArtilleryRecord)
KORVAN_RECORD_TRAITS(AirSortieRecord, AIR_SORTIE_RECORD_SIZE, KIND_AIR_SORTIE, LinkKeys,
                     EncodeAirSortieRecord, DecodeAirSortieRecord)
KORVAN_RECORD_TRAITS(TaskGroup, TASK_GROUP_SIZE, KIND_TASK_GROUP, LinkKeys, EncodeTaskGroup,
                     DecodeTaskGroup)
KORVAN_RECORD_TRAITS(TrpRecord, TRP_RECORD_SIZE, KIND_TRP, LinkKeys, EncodeTrpRecord,
                     DecodeTrpRecord)
KORVAN_RECORD_TRAITS(UnitTally, UNIT_TALLY_SIZE, KIND_UNIT_TALLY, LinkKeys, EncodeUnitTally,
                     DecodeUnitTally)
KORVAN_RECORD_TRAITS(MinefieldRecord, MINEFIELD_RECORD_SIZE, KIND_MINEFIELD, LinkKeys,
                     EncodeMinefieldRecord, DecodeMinefieldRecord)
KORVAN_RECORD_TRAITS(EntrenchmentRecord, ENTRENCHMENT_RECORD_SIZE, KIND_ENTRENCHMENT, LinkKeys,
                     EncodeEntrenchmentRecord, DecodeEntrenchmentRecord)
KORVAN_RECORD_TRAITS(SmokeCloud, SMOKE_CLOUD_SIZE, KIND_SMOKE_CLOUD, LinkKeys, EncodeSmokeCloud,
                     DecodeSmokeCloud)
KORVAN_RECORD_TRAITS(MissileInFlight, MISSILE_IN_FLIGHT_SIZE, KIND_MISSILE, LinkKeys,
                     EncodeMissileInFlight, DecodeMissileInFlight)
KORVAN_RECORD_TRAITS(WreckMarker, WRECK_MARKER_SIZE, KIND_WRECK, LinkKeys, EncodeWreckMarker,
                     DecodeWreckMarker)
KORVAN_RECORD_TRAITS(BridgeRecord, BRIDGE_RECORD_SIZE, KIND_BRIDGE, LinkKeys, EncodeBridgeRecord,
                     DecodeBridgeRecord)
KORVAN_RECORD_TRAITS(ObstacleRecord, OBSTACLE_RECORD_SIZE, KIND_OBSTACLE, LinkKeys,
                     EncodeObstacleRecord, DecodeObstacleRecord)
KORVAN_RECORD_TRAITS(LandingZoneRecord, LANDING_ZONE_RECORD_SIZE, KIND_LANDING_ZONE, LinkKeys,
                     EncodeLandingZoneRecord, DecodeLandingZoneRecord)
KORVAN_RECORD_TRAITS(RestrictedArea, RESTRICTED_AREA_SIZE, KIND_RESTRICTED_AREA, LinkKeys,
                     EncodeRestrictedArea, DecodeRestrictedArea)
KORVAN_RECORD_TRAITS(OptionalGroupUse, OPTIONAL_GROUP_USE_SIZE, KIND_OPTIONAL_GROUP_USE, LinkKeys,
                     EncodeOptionalGroupUse, DecodeOptionalGroupUse)

#undef KORVAN_RECORD_TRAITS

template <class R>
size_t CountRecords(const R* head) {
  size_t n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

template <class R>
R** ListTail(R** head) {
  while (*head != nullptr) head = &(*head)->next;
  return head;
}

// A unit, battery or flight about to be freed: every window the display was asked to open on it
// is asked for no more (the request names the record, whose memory another record may take).
void ForgetFreedRecord(const UnitRecord* record);
void ForgetFreedRecord(const ArtilleryRecord* record);
void ForgetFreedRecord(const AirSortieRecord* record);
// No window is asked to open on a record of another kind.
inline void ForgetFreedRecord(const void*) {}

// Frees one record already taken out of its list.
template <class R>
void FreeRecord(R* record) {
  ForgetFreedRecord(record);
  delete record;
}

// Frees every node (only the nodes: what a record points at is not followed).
template <class R>
void FreeRecordList(R*& head) {
  while (head != nullptr) {
    R* next = head->next;
    FreeRecord(head);
    head = next;
  }
}
