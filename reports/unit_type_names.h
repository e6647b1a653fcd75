// Unit type names in report and status texts.
#pragma once

// Appends the name of the unit type (string 1000 + its name number), between "[" and "]" when
// inBrackets is set. Nothing for an id that names no loaded type.
void AppendUnitTypeName(int typeId, int inBrackets, char* text);
