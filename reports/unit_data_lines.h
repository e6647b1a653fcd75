// The texts of the unit reference panels: lengths and weights in both unit systems, the class,
// sight and size lines of a unit type (the Unit Data Base's data lines), shared with the Unit
// Information window and the umpire's Add Unit window.
#pragma once
#include <string>
#include <vector>

struct UnitRecord;
struct UnitTypeRecord;

// The one-element unit the data lines are built on; reused by every call.
extern UnitRecord g_scratchUnit;

// "99 cm / 3.2 ft", "1.5 m / 4.9 ft" (metres from 100 cm on).
void FormatLength(char* out, int centimetres);
// "999 kg / 2202.4 lb", "1 mt / 1.1 tn" (metric tons from 1000 kg; tons above 1999 lb).
void FormatWeight(char* out, int kilograms);

// The types that get no data lines: the attachments and the logistics package.
bool IsAttachmentOrPackage(int typeId);

// The class texts of the class flags, in the order the panels show them.
void AppendClassTexts(unsigned classFlags, std::vector<std::string>* rows);
// The sight, artillery-direction, laser and amphibious lines.
void AppendSightTexts(const UnitTypeRecord& type, int thermalSight, int amphibious,
                      std::vector<std::string>* rows);
// "Personnel: n" for dismounted infantry, else "Crew: n" (0 for an unmanned aerial vehicle).
std::string PersonnelText(unsigned classFlags, int personnel);

// The data lines of the type (index = id - 1000), built on g_scratchUnit; none for the
// attachments, the package and an index that names no type.
void BuildUnitDataLineTexts(int typeIndex, std::vector<std::string>* rows);
