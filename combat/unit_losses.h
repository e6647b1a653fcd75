// Losses: the end-of-step bookkeeping that turns hit marks into lost elements, and what a
// carrier's or tower's losses do to the units it carries and tows; vehicle damage results and
// the splitting of one element off a unit.
#pragma once

struct UnitRecord;

// The end-of-step losses of one force; `endOfFireStep` 1 after the direct-fire segment, 0 after a
// blast.
void ApplyStepLosses(int force, int endOfFireStep);
// % chance that the unit's concealed mark fades this step.
int ConcealmentFadeChance(const UnitRecord* unit);
// Sheds the elements a personnel unit's remaining persons no longer fill.
void RecountPersonnelElements(UnitRecord* unit);
void LoseElements(UnitRecord* unit, int n);
void DestroyUnit(UnitRecord* unit);
// What the carrier carries and tows suffers when it loses n elements; certainty 100 makes every
// chance roll succeed.
void CargoLossesFromCarrierLoss(UnitRecord* carrier, int n, int certainty);
int HelicopterLoadLosses(UnitRecord* helicopter, int n);
void LoseTowedElements(UnitRecord* tower, int n);
void HelicopterCargoLosses(UnitRecord* helicopter, int n, int certainty, int killed);
void GroundCarrierCargoLosses(UnitRecord* carrier, int n, int certainty);
void SuppressLoads(UnitRecord* carrier);
// 1 when done (also when the passenger has no element left), 0 when no unit could be made.
int DismountSurvivor(UnitRecord* passenger, UnitRecord* carrier, int* excess);
void RemoveDeadPassengers(UnitRecord* carrier);
void UnloadPassenger(UnitRecord* passenger, UnitRecord* carrier);
void DetachTowedUnit(UnitRecord* towed, UnitRecord* tower);
void UpdateTowingBit(UnitRecord* unit);
void UpdateCarryingBit(UnitRecord* unit);
void VehicleDamageRoll(UnitRecord* unit);
// Without releaseTow a unit of one element lets what it tows go by ReleaseTowedUnits; a caller
// acting for the player passes its own release.
void ImmobilizeElement(UnitRecord* unit, int suppress, int (*releaseTow)(UnitRecord*) = nullptr);
void DamageWeapons(UnitRecord* unit);
UnitRecord* SplitOffElement(UnitRecord* unit);
void ReboardSplitPassengers(int force);
