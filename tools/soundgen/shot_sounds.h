// The report of a direct-fire shot, one WAVE sound a kind of weapon. The sound generator makes
// them; the unit data generator gives every weapon the sound of its kind, so that each shot a
// player sees is also heard.
#pragma once

#include <utility>
#include <vector>

enum ShotSound {
  SHOT_PISTOL = 31370,
  SHOT_RIFLE = 31371,
  SHOT_SUBMACHINE_GUN = 31372,
  SHOT_SHOTGUN = 31373,
  SHOT_SNIPER_RIFLE = 31374,
  SHOT_MACHINE_GUN = 31375,
  SHOT_HEAVY_MACHINE_GUN = 31376,
  SHOT_AUTOCANNON = 31377,
  SHOT_AA_GUN = 31378,
  SHOT_GRENADE_LAUNCHER = 31379,
  SHOT_FLAMETHROWER = 31380,
  SHOT_RECOILLESS = 31381,  // shoulder rocket launchers and recoilless rifles
  SHOT_ROCKET_SALVO = 31382,
  SHOT_TANK_GUN = 31383,
  SHOT_NAVAL_GUN = 31384,
  SHOT_MORTAR_TUBE = 31385,
  SHOT_HOWITZER_TUBE = 31386,
  SHOT_JAMMER = 31387,
  SHOT_BOMB = 31388,
  SHOT_AIRCRAFT_CANNON = 31389,  // a helicopter's or aircraft's cannon
  // The guided missile's launch: the fire rule knows a missile by this sound.
  SHOT_GUIDED_MISSILE = 19005,
};

// (WAVE id, samples in -1 .. 1 at the given rate) for each shot sound this generator makes.
std::vector<std::pair<int, std::vector<double>>> ShotSounds(int rate);
