// The game's side of the toolbox's dialog routing: events under a dialog go to the game's own
// floating windows, menus and network. Installed at start, so the toolbox's dialogs reach none
// of the game's windows, phases or network in a program that has none of them.
#pragma once

#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialog_routing.h"

// The message line of the Communications window.
extern DialogItem* g_commsTextItem;

// Installs the game's routing as the toolbox's (g_dialogRouting).
void InstallGameDialogRouting();

// Typing into the Communications window's message line.
void FloatingTextKey(int character);
