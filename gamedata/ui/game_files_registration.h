// The File menu's prompts, exchanges and scenario loading, registered with the shell's window
// table at start-up.
#pragma once

void RegisterGameFileWindows();
