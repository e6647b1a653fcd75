/*
 * Turns the figures of a unit type into the text rows of the reference panels.
 * BuildUnitDataLineTexts sets up a one-element unit in g_scratchUnit and reads class, sight, crew
 * and capacity from it, but sizes, weight, towing, year and value from the type record. Rows are
 * appended to the caller's vector, which is not cleared first. The scratch unit is shared, so its
 * contents hold only until the next call.
 */
#include "reports/unit_data_lines.h"

#include "gamedata/opfor_prefs.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "toolbox/texts.h"

UnitRecord g_scratchUnit;

namespace {

constexpr int kUndefinedSize = 9999;
constexpr int kUndefinedWeight = 999999;

std::string Text(int id) {
  char text[256] = {};
  LoadText(text, id, 0);
  return text;
}

std::string WithNumber(int id, int number) {
  char text[256] = {};
  LoadText(text, id, 0);
  AppendNumber(text, number);
  return text;
}

// The undefined size, 9999, is caught before formatting, as it would otherwise read as a length of
// 100 metres.
std::string LengthLine(int labelId, int centimetres) {
  char text[256] = {};
  LoadText(text, labelId, 0);
  if (centimetres == kUndefinedSize) {
    AppendTextById(text, 13029, 0);
  } else {
    char value[128] = {};
    FormatLength(value, centimetres);
    AppendText(text, value);
  }
  return text;
}

}  // namespace

// The buffer is emptied first, since the rest only appends. 250 cm gives 2.5 in metres, and 250 /
// 2.54 / 12 gives 8.2 in feet.
void FormatLength(char* out, int centimetres) {
  out[0] = '\0';
  if (centimetres < 100) {
    AppendNumber(out, centimetres);
    AppendTextById(out, 6007, 0);
  } else {
    AppendDecimal(out, 1, centimetres / 100.0);
    AppendTextById(out, 6207, 0);
  }
  AppendText(out, " / ");
  AppendDecimal(out, 1, centimetres / 2.54 / 12.0);
  AppendTextById(out, 6208, 0);
}

void FormatWeight(char* out, int kilograms) {
  out[0] = '\0';
  if (kilograms < 1000) {
    AppendNumber(out, kilograms);
    AppendTextById(out, 6008, 0);
  } else {
    AppendDecimal(out, 1, kilograms / 1000.0);
    AppendTextById(out, 6009, 0);
  }
  AppendText(out, " / ");
  // The two halves change unit at different weights. 906 kg is 1997.4 lb and stays in pounds; 907
  // kg is 1999.6 lb and goes to tons of 2000 lb, while its metric half stays in kilograms up to
  // 999.
  const double pounds = kilograms * 2.2046;
  if (pounds > 1999) {
    AppendDecimal(out, 1, pounds / 2000.0);
    AppendTextById(out, 6051, 0);
  } else {
    AppendDecimal(out, 1, pounds);
    AppendTextById(out, 6033, 0);
  }
}

bool IsAttachmentOrPackage(int typeId) {
  for (int id : {1256, 1257, 1258, 1277, 1280, 1487, 1491}) {
    if (typeId == id) return true;
  }
  return false;
}

void AppendClassTexts(unsigned classFlags, std::vector<std::string>* rows) {
  static constexpr struct {
    unsigned bit;
    int text;
  } kClasses[] = {{CLASS_TRACKED, 6501}, {CLASS_WHEELED, 6502},       {CLASS_INFANTRY, 6503},
                  {CLASS_INDIRECT_FIRE, 6504}, {CLASS_TANK, 6505}, {CLASS_HELICOPTER, 6506},
                  {CLASS_UAV, 6507}};
  // Each flag that is set adds its own row, so a unit with several classes gets several rows and
  // one with none of these gets none.
  for (const auto& c : kClasses) {
    if ((classFlags & c.bit) != 0) rows->push_back(Text(c.text));
  }
}

// The sight and amphibious values come from the caller, because they belong to the unit and not to
// the type record. One sight row and one amphibious row are always added, with up to two more
// between them.
void AppendSightTexts(const UnitTypeRecord& type, int thermalSight, int amphibious,
                      std::vector<std::string>* rows) {
  const int id = type.typeId;
  if (thermalSight != 0) {
    // The listed ids are tested before the type flag, so type 1100 gets text 13024 even if
    // TYPE5_THERMAL_VS_AIR is set.
    if (id == 1056 || id == 1134 || id == 1600 || id == 1674 || id == 1675) {
      rows->push_back(Text(13022));
    } else if (id == 1100) {
      rows->push_back(Text(13024));
    } else if ((type.typeFlags5 & TYPE5_THERMAL_VS_AIR) != 0) {
      rows->push_back(Text(13023));
    } else {
      rows->push_back(Text(13015));
    }
  } else {
    rows->push_back(Text(13016));
  }
  if ((type.typeFlags6 & TYPE6_ARTILLERY_DIRECTION) != 0) rows->push_back(Text(13025));
  if ((type.typeFlags6 & TYPE6_LASER_DESIGNATOR) != 0) rows->push_back(Text(13026));
  rows->push_back(Text(amphibious != 0 ? 13020 : 13021));
}

std::string PersonnelText(unsigned classFlags, int personnel) {
  const bool infantry = (classFlags & CLASS_INFANTRY) != 0;
  return WithNumber(infantry ? 13001 : 13002, (classFlags & CLASS_UAV) != 0 ? 0 : personnel);
}

void BuildUnitDataLineTexts(int typeIndex, std::vector<std::string>* rows) {
  const UnitTypeRecord* t = UnitTypeOf(1000 + typeIndex);
  if (typeIndex < 1 || t == nullptr || IsAttachmentOrPackage(t->typeId)) return;
  UnitRecord& u = g_scratchUnit;
  // Clearing the whole record keeps values of the type shown before out of this one's rows.
  u = UnitRecord{};
  if (InitUnitFromType(&u, t->typeId, 1) == 0) return;
  u.smokeCharges = (t->typeFlags6 & TYPE6_SMOKE) != 0 ? 3 : 0;
  ApplyOpforPrefsToUnit(&u);
  // Force and type id are written after the calls above, so whatever those left in the two fields
  // does not count.
  u.force = 0;
  u.typeId = t->typeId;

  AppendClassTexts(u.classFlags, rows);
  if ((t->typeFlags6 & TYPE6_ATTACHMENT_CLASS) != 0) rows->push_back(Text(5765));
  AppendSightTexts(*t, u.thermalSight, (u.flags4 & FLAGS4_AMPHIBIOUS) != 0, rows);
  rows->push_back(PersonnelText(u.classFlags, u.personnel));
  if (u.capacity != 0) rows->push_back(WithNumber(13006, u.capacity));
  const bool infantry = (u.classFlags & CLASS_INFANTRY) != 0;
  // Infantry with a length of exactly 100 cm gets no size or weight rows; any other type of that
  // length still does.
  if (!(infantry && t->lengthCm == 100)) {
    rows->push_back(LengthLine(6002, t->lengthCm));
    rows->push_back(LengthLine(6003, t->widthCm));
    char text[256] = {};
    LoadText(text, 6005, 0);
    if (t->weightKg == kUndefinedWeight) {
      AppendTextById(text, 13029, 0);
    } else {
      char value[128] = {};
      FormatWeight(value, t->weightKg);
      AppendText(text, value);
    }
    rows->push_back(text);
  }
  if (!infantry) {
    char text[256] = {};
    const bool lifts = (u.classFlags & (CLASS_AIRCRAFT | CLASS_WATERCRAFT)) != 0;
    LoadText(text, lifts ? 6185 : 6184, 0);
    char value[128] = {};
    FormatWeight(value, t->towCapacityKg);
    AppendText(text, value);
    rows->push_back(text);
  }
  // A year of 0 or 9999 adds no row.
  if (t->vintageYear != 0 && t->vintageYear != 9999) rows->push_back(WithNumber(13036, t->vintageYear));
  rows->push_back(WithNumber(5766, t->typeId));
  rows->push_back(WithNumber(5768, t->valuePerElement));
}
