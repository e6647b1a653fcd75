#include "toolbox/file_dialogs.h"

// Not yet built: the open dialog comes with the toolbox's common dialogs; until then the user
// always cancels.
void ChooseFileToOpen(int /*kind*/, const char* /*name*/, FileChoice* choice) {
  *choice = FileChoice{};
}
