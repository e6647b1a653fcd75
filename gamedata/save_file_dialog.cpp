#include "gamedata/save_file_dialog.h"

// Not yet built: the save dialog (answers Cancel).
int ChooseFileToSave(int, int, FileSpec*, const char*) {
  return 1;
}
