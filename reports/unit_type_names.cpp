/*
 * Appends a type's name from the string list; the id is checked before any bracket is written, so
 * a bad id leaves the text unchanged.
 */
#include "reports/unit_type_names.h"

#include "gamedata/unit_types.h"
#include "toolbox/texts.h"

void AppendUnitTypeName(int typeId, int inBrackets, char* text) {
  const int index = typeId - 1000;
  if (index < 1 || index > g_unitTypeCount || g_unitTypes == nullptr) return;
  char name[256] = {};
  LoadText(name, 1000 + g_unitTypes[index].nameIndex, 0);
  if (inBrackets != 0) AppendText(text, "[");
  AppendText(text, name);
  if (inBrackets != 0) AppendText(text, "]");
}
