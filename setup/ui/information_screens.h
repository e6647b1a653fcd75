// The game's information screens: the intro, the About window, the scenario's mission notes and
// the user guides; and the program version texts.
#pragma once

#include "toolbox/geometry.h"

namespace pf {
class PeModule;
}
struct PortRecord;
struct ScrollingList;

// The two letters after the version on the start screen, the About window and the log-on.
inline constexpr const char* kBuildCode = "QX";
// The music files beside the program.
inline constexpr const char* kIntroMusic = "zSounds\\Band - Foreign Legion March.wav";
inline constexpr const char* kAboutMusic = "zSounds\\Band - On The Quarter Deck.wav";
// How long the intro waits for the player, in milliseconds.
inline constexpr unsigned kIntroWaitMs = 40000;

// "v" and the digits of the program version with periods between (406: v4.0.6); 16 bytes.
void FormatProgramVersion(char* out);
// Appends the build code to the text.
void AppendBuildSuffix(char* text);
// Draws a bitmap of the program into the main window with its own colours.
void DrawBitmapWithPalette(const ShortRect& rect, int bitmapId);
// Colours are plain RGB: there is no palette to realise.
void RealizeMainPalette();
// The mission notes of the module (null: the loaded scenario) in the current language into the
// list: 0 loaded, 1 none in that language.
int LoadMissionNotes(ScrollingList* list, const pf::PeModule* module = nullptr);
// Help > About.
void ShowAboutWindow();
