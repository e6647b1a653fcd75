// The umpire's smoke tools: a line of smoke between two map clicks, and clouds deleted one click
// at a time.
#pragma once

// Asks for the start and end points and lays the line.
void LaySmokeLineTool();
// Deletes the first live cloud under each click until a click hits none, a key or a right click.
void DeleteSmokeTool();
