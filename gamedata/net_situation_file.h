// The network situation file "z_tempsituation.net" in the program folder: a local backup of the
// situation (header, units, batteries, sorties and the battlefield lists) that network play
// writes and reads back.
#pragma once

#include <cstdint>

constexpr int16_t NET_SITUATION_MAGIC = 5020;

// 0 while the file is being written, 1 once it was written completely.
extern int16_t g_situationBackupValid;

// 0 or the first non-zero result of the rows (1 when the file could not be made); the old file
// is replaced only by a completely written one.
int WriteNetSituationFile();
// 1 read, 0 failed. The lists it fills are the caller's (emptied first); on failure they are as
// they were before the call.
int ReadNetSituationFile();
// The file's game path.
const char* NetSituationFileName();
