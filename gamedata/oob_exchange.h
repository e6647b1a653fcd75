// Order-of-battle exchange files.
#pragma once

// 0 written; non-zero when refused or cancelled.
int ExportOrderOfBattle();
void ImportOrderOfBattle();
