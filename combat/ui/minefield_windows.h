// The Minefield Definition and Build Minefield windows.
#pragma once

struct MinefieldRecord;

// Fills the definition of a minefield of the owner from the window; 1 when cancelled (Cancel,
// the close box, Escape or a network message), 0 for OK.
int MinefieldDefinitionDialog(int owner, MinefieldRecord* definition);
// The self-destruction interval of a minefield a unit lays, in minutes; 1 when cancelled, with
// *minutes 0.
int MineSelfDestructDialog(int* minutes);
