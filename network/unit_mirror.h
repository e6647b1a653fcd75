// Unit operations between players of a teams network game, repeated on the other computers.
#pragma once
#include <cstdint>

enum UnitOperation : int {
  UNIT_OP_LOAD = 1,
  UNIT_OP_UNLOAD = 2,
  UNIT_OP_TOW = 3,
  UNIT_OP_RELEASE_TOW = 4,
};

// Sends the operation (which, the two PINs and the two stable unit ids) to the other computers;
// 1 when a client did not hear the host confirm it.
std::int16_t MirrorUnitOperation(int skipSamePin, int operation, int pin, int argument, std::uint32_t unitId,
                                 std::uint32_t otherUnitId);
