#include "orders/sop.h"

#include <cstdint>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/support_rules.h"
#include "toolbox/sound_ids.h"

namespace {

// The plain movement choices (Stop and Reverse) of the four fields, per word.
constexpr uint16_t kPlain0 = 0x0004 | 0x0010 | 0x0080 | 0x0200 | 0x1000 | 0x4000;
constexpr uint16_t kPlain1 = 0x0002 | 0x0008;

// Copies the masked bits of `from` into `to`.
void CopyBits(uint16_t& to, uint16_t from, uint16_t mask) {
  to = uint16_t((to & ~mask) | (from & mask));
}

bool IsMarker(const UnitRecord* u) {
  return u->typeId <= LAST_MARKER_KIND;
}

}  // namespace

void ApplySopToUnit(const SopRecord* sop, UnitRecord* unit) {
  if (sop == nullptr || unit == nullptr || IsMarker(unit) || (unit->classFlags & CLASS_ITEM) != 0)
    return;
  if (!SeatCommandsPin(unit->pin)) return;
  SopRecord& u = unit->sop;
  CopyBits(u.word0, sop->word0, SOP_FIRE_SUPPORT_ON_OWN_POSITION);
  const bool aircraft = (unit->classFlags & CLASS_AIRCRAFT) != 0;
  const bool landingCraft = (unit->classFlags & CLASS_WATERCRAFT) != 0;
  if (!aircraft) {
    CopyBits(u.word0, sop->word0, SOP_CROSS_MINES_NORMAL_SPEED);
    if (!landingCraft) CopyBits(u.word1, sop->word1, SOP_CROSS_MINES_BREACHING_SPEED);
  }
  CopyBits(u.word0, sop->word0, kPlain0);
  CopyBits(u.word1, sop->word1, kPlain1);
  if (int8_t(unit->smokeCharges) > 0) {
    CopyBits(u.word0, sop->word0, SOP_SMOKE_CHOICES0);
    CopyBits(u.word1, sop->word1, SOP_SMOKE_CHOICES1);
  } else {
    // Each smoke choice sits one bit above the plain choice of its kind in the same field.
    u.word0 = uint16_t(u.word0 | ((sop->word0 & SOP_SMOKE_CHOICES0) >> 1));
    u.word1 = uint16_t(u.word1 | ((sop->word1 & SOP_SMOKE_CHOICES1) >> 1));
    u.word0 = uint16_t(u.word0 & ~SOP_SMOKE_CHOICES0);
    u.word1 = uint16_t(u.word1 & ~SOP_SMOKE_CHOICES1);
  }
  if (unit->capacity != 0) {
    CopyBits(u.word0, sop->word0, SOP_UNLOAD_CHOICES0);
    CopyBits(u.word1, sop->word1, SOP_UNLOAD_CHOICES1);
  }
  if ((unit->classFlags & CLASS_HELICOPTER) != 0 && (unit->flags2 & FLAGS2_IMMOBILIZED) == 0)
    CopyBits(u.word1, sop->word1, SOP_EVASIVE_ACTION);
  for (int i = 0; i < 4; ++i) u.reverseDistance[i] = sop->reverseDistance[i];
  g_combatPresenter->FlashUnitMarker(unit);
}

void ApplySopToAllUnits(int helicopters, int force, const SopRecord* sop) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  // The record may be the unit's own: work from a copy so every unit gets the same settings.
  const SopRecord copy = *sop;
  g_combatPresenter->SetWaitCursor();
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (IsMarker(u)) continue;
    const bool wanted = helicopters == 1 ? (u->classFlags & CLASS_HELICOPTER) != 0
                                         : (u->classFlags & CLASS_AIRCRAFT) == 0;
    if (wanted) ApplySopToUnit(&copy, u);
  }
  g_combatPresenter->SetArrowCursor();
  g_combatPresenter->PlaySound(kSoundAlert);
}
