// Opening a document (a user guide) in the desktop's viewer.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/window.h"

namespace pf {

// Asks the desktop to open the file (a game path) with its viewer: xdg-open is started with the
// file's host path as its one argument, without a shell, and not waited for. False when it
// cannot be started. When it ends with a failure (no viewer answered, the file could not be
// opened), the message of this kind is posted to the window.
bool OpenDocument(std::string_view gamePath, Window notify = nullptr, unsigned failureMessage = 0);

// Reaps the openers that have ended (called by the window system when it is idle; an opener's
// end also wakes a wait for input). True while some are still running.
void ReapEndedOpeners();
bool OpenersRunning();

}  // namespace pf
