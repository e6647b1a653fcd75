// The names the program shows for a unit type and a weapon of the catalogue, for the messages of
// the tests that sweep it.
#pragma once

#include <string>

#include "gamedata/unit_types.h"
#include "platform/pe_module.h"
#include "toolbox/resources.h"

inline std::string TypeName(const UnitTypeRecord& t) {
  std::string name;
  g_programModule->LoadString(1000 + t.nameIndex, &name);
  return name;
}

inline std::string WeaponName(const WeaponRecord& w) {
  std::string name;
  g_programModule->LoadString(4000 + w.nameIndex, &name);
  return name;
}
