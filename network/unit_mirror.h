// Repeating a player's load, unload or tow release on the other computers of a team game.
#pragma once

#include <cstdint>

enum : int { UNIT_OP_LOAD = 1, UNIT_OP_UNLOAD = 2, UNIT_OP_RELEASE_TOW = 3 };

// Sends the unit-operation message; the result is ignored by the transport code.
int16_t MirrorUnitOperation(int skipSamePin, int operation, int pin, int argument, int32_t unitId,
                            int32_t otherUnitId);
