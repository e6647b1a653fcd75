// What the fire, missile, air-defence and loss routines show on this seat's map and play on its
// speakers. The simulation decides everything before it asks for a picture, so a seat that shows
// nothing (tests, the headless harness) computes the same battle as one that shows everything.
#pragma once

#include "gamedata/combat_presenter.h"
#include "toolbox/geometry.h"

struct UnitRecord;
struct SmokeCloud;

// The drawing of direct fire, missiles, bursts and salvos on top of the phase's presenter (sounds,
// status lines, map redraws).
class FirePresenter : public CombatPresenter {
 public:
  // Scrolls the map to the point when automatic scrolling is on.
  virtual void ScrollTo(PackedPoint) {}
  virtual void DrawUnit(UnitRecord*) {}
  // Inverts the unit's symbol three times, `ticks` apart.
  virtual void FlashUnit(UnitRecord*, int /*ticks*/) {}
  virtual void FlashLetter(char, UnitRecord*, int /*ticks*/) {}
  // An inverting line from one map point to another: drawing it twice erases it.
  virtual void FireLine(PackedPoint, PackedPoint) {}
  // The 20 x 20 muzzle-flash cell of the direction sector, at a map point.
  virtual void MuzzleFlash(int /*sector*/, PackedPoint) {}
  // The 20 x 20 line-charge rocket of the direction sector, half a symbol from the point.
  virtual void LineChargeRocket(int /*sector*/, PackedPoint) {}
  // One frame (0..5) of a burst; `large` picks the 28 x 26 burst over the 15 x 15 one. The
  // offset is in pixels from the point.
  virtual void BurstFrame(int /*large*/, int /*frame*/, PackedPoint, int /*dh*/, int /*dv*/) {}
  // The map is drawn again over a square of map units round the point.
  virtual void RedrawAround(PackedPoint, int /*halfSide*/) {}
  // The personnel hit marker (map marker kind 6) at the unit.
  virtual void HitMarker(UnitRecord*) {}
  virtual void InvalidateFrame(UnitRecord*) {}
  // A wreck marker of the kind drawn into the map picture at the point.
  virtual void DrawWreck(int /*kind*/, PackedPoint) {}
  // The cloud's picture, into the window and into the map picture it is redrawn from.
  virtual void DrawSmokeCloud(const SmokeCloud&) {}
  // A blast: the burst picture `diameter` map units across at the centre, inside the rounded
  // rectangle (corners `corner` across), which then flashes `flashes` times, `ticks` each way.
  virtual void BlastFlash(PackedPoint /*centre*/, int /*diameter*/, const ShortRect& /*rect*/,
                          int /*corner*/, int /*flashes*/, int /*ticks*/) {}
  virtual void ReportLine(const char*) {}
  // An asynchronous effect sound and the wait for its end.
  virtual void SoundAsync(int /*id*/) {}
  virtual void WaitSound() {}
  virtual void Delay(int /*ticks*/) {}
  // Salvos and strikes: an expanded unit stack folds up; the map scrolls a rectangle into view
  // when automatic scrolling is on; one frame (0..5) of a 15 x 13 salvo burst, smoke or
  // explosion, centred on a map point.
  virtual void CollapseStack() {}
  virtual void ScrollToRect(const ShortRect&) {}
  virtual void SalvoBurstFrame(int /*smoke*/, int /*frame*/, PackedPoint) {}
};

// The presenter in use; never null. An installed one; else the program's own while the phase
// uses the program's presenter; else one that shows nothing.
FirePresenter& Presenter();
// The program's own fire presenter (ShellFirePresenter), used while the phase presenter is the
// program's phase presenter. Installed by the display at start.
void SetProgramFirePresenter(CombatPresenter* phasePresenter, FirePresenter* firePresenter);
// Installs a presenter (null: back to the default). The caller keeps ownership.
void SetFirePresenter(FirePresenter* presenter);

// Combat display delay in ticks after each shot (0 = none).
extern int g_combatDelay;
