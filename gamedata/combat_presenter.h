// What the combat phase shows and what it asks of the world outside the simulation. Every
// drawing, flash, sound, delay, scroll and redraw of the phase goes through the presenter; every
// question to the outside (events, the network, dialogs, the automatic save, the clock) through
// the host. Neither may change the simulation or draw from the game random table, so the same
// situation plays the same on every seat, with a window or without.
#pragma once

#include <cstdint>
#include <string>

#include "gamedata/file_requests.h"
#include "platform/geometry.h"
#include "toolbox/event_record.h"
#include "toolbox/geometry.h"

struct AirSortieRecord;
struct ArtilleryRecord;
struct UnitRecord;
struct EntrenchmentRecord;
struct NetPlayer;
struct JoinRecord;
struct FileSpec;

class CombatPresenter {
 public:
  virtual ~CombatPresenter() = default;
  // The base class is the null presenter: it shows nothing.
  virtual void PlaySound(int /*waveId*/) {}
  // The phase switches the map read-out, the plotting options and the selection off while it
  // runs, and gives the plotting options back at its end.
  virtual void BeginCombatDisplay(int /*replaying*/) {}
  virtual void EndCombatDisplay(int /*replaying*/) {}
  virtual void SetCombatMenus(int /*replaying*/) {}
  virtual void SetWaitCursor() {}
  virtual void RestoreCursor() {}
  virtual void RedrawMenuBar() {}
  virtual void InvalidateMainWindow() {}
  virtual void InvalidateMap() {}
  virtual void InvalidateMapArea(const ShortRect& /*rect*/) {}
  virtual void RedrawMap() {}
  // The map picture with its overlays, after map objects, minefields or smoke changed.
  virtual void RebuildMapPicture() {}
  virtual void DrawSituationMap() {}
  virtual void ShowStatusLine(int /*textId*/) {}
  virtual void ClearStatusLines() {}
  // The unit's symbol image for its facing, posture and state.
  virtual void RefreshUnitSymbol(UnitRecord* /*unit*/) {}
  // The unit's symbol and frame rectangles for a map point.
  virtual void PlaceUnitSymbol(UnitRecord* /*unit*/, PackedPoint /*point*/) {}
  // Draws the unit's symbol where it stands now.
  virtual void DrawUnit(UnitRecord* /*unit*/) {}
  // Flashes a letter over the unit's symbol for the ticks given.
  virtual void FlashUnitLetter(char /*letter*/, UnitRecord* /*unit*/, int /*ticks*/) {}
  // The click that answers a player's action.
  virtual void PlayClickSound() {}
  // A unit that entered the map and is visible on this seat: scroll to it, draw it, click.
  virtual void ShowUnitEntering(UnitRecord* /*unit*/) {}
  // A unit of a group added during the game that comes onto the map at once and is visible on
  // this seat: the map scrolls to it and it is drawn, without a click.
  virtual void ShowUnitArriving(UnitRecord* /*unit*/) {}
  // A unit's symbol moves with it.
  virtual void MoveUnitSymbol(UnitRecord* /*unit*/, PackedPoint /*from*/) {}
  virtual void ShowReplayTimeAndTurn() {}
  // A shot of the force revealed an entrenchment at the point: scroll there and click.
  virtual void ShowShotAt(int /*force*/, PackedPoint /*point*/) {}
  virtual void DrawEntrenchmentMarker(const EntrenchmentRecord& /*entrenchment*/) {}
  // A string-table text in an alert that closes by itself after the seconds given.
  virtual void ShowTimedAlert(int /*textId*/, int /*soundId*/, int /*seconds*/) {}
  // A finished text in a one-button alert with its sound.
  virtual void ShowMessage(const char* /*text*/, int /*soundId*/) {}

  // Alerts and message lines that loaders and rules raise.
  // The one-button alert: width 0 means 240, height 0 means 138, sound 0 none; the text is string
  // text base + offset when offset is non-zero, else the given text.
  virtual void ShowAlert(int /*greyMenus*/, int /*redrawMap*/, int /*width*/, int /*height*/,
                         int /*soundId*/, int /*textBase*/, int /*textOffset*/,
                         const char* /*text*/) {}
  // "Memory Allocation Error!" with Quit and Continue: 1 Quit (the quit is then requested), 2
  // Continue. With nobody to ask the rule carries on as after Continue.
  virtual int MemoryErrorAlert() { return 2; }
  // The file readers' and writers' message: text + " Error #" + number, caption, OK.
  virtual void ErrorNumberMessage(int /*number*/, const char* /*text*/, const char* /*caption*/) {}
  // Both status message lines from string-table texts (base + offset, when base is non-zero) or
  // given texts; with redrawNow the status bar is drawn at once.
  virtual void SetMessageLines(int /*redrawNow*/, int /*base1*/, int /*offset1*/, int /*base2*/,
                               int /*offset2*/, const char* /*text1*/, const char* /*text2*/) {}
  // The second status message line alone: the first keeps whatever it shows.
  virtual void SetMessageLine2(int /*redrawNow*/, const char* /*text*/) {}
  virtual void ClearMessageLines() {}

  // --- What the loaders and files of game data show (gamedata).
  // The small message window of three lines and OK: width 0 is 300, height 0 is 100, sound 0
  // none.
  virtual void ShowMessageWindow(int /*greyMenus*/, int /*width*/, int /*height*/, int /*soundId*/,
                                 const char* /*line1*/, const char* /*line2*/,
                                 const char* /*line3*/) {}
  // The system's arrow cursor (after the wait cursor of a load).
  virtual void SetArrowCursor() {}
  // The two status lines of a unit.
  virtual void ShowUnitStatusLine(int /*clickToContinue*/, UnitRecord* /*unit*/, int /*full*/) {}
  // The sprite of a map marker kind (minefields, the flag, an entrenchment) at the point, into
  // the window and the map picture.
  virtual void DrawMapObjectSprite(int /*markerKind*/, PackedPoint /*point*/) {}
  // A wreck's marker on the map picture.
  virtual void DrawWreckMarker(int /*wreckKind*/, PackedPoint /*point*/) {}
  // Every unit of the force takes its symbol rectangles and image anew.
  virtual void UpdateForceSymbols(int /*force*/) {}
  // An item of the Options menu that only set-up allows is greyed.
  virtual void DisableOptionsMenuItem(int /*item*/) {}
  // The units the player selected are deselected before a file takes or writes the game.
  virtual void DeselectUnits() {}
  // Units the player hid from the map are shown again before the game is written.
  virtual void ClearUnitHiding() {}
  // The unit symbols of the size mode, in the player's symbol style.
  virtual void UseUnitSymbolSet(int /*sizeMode*/) {}
  // The sounds play as clicks only (the preference).
  virtual void SetClickSoundOnly(int /*on*/) {}
  // The program is ending: every sound stops, then the main window is asked to close.
  virtual void StopSounds() {}
  virtual void CloseMainWindow() {}
  // The map picture of a map being loaded must decode before the running map is given up: false
  // with the reason when it cannot be used. With nothing to show it on, it is not read.
  virtual bool CheckMapPicture(const FileSpec& /*spec*/, std::string* /*why*/) { return true; }
  // The map surface of a map being loaded, made aside as large as the map rectangle: 0 made, else
  // the offscreen error. The one made aside is then dropped, or put in place of the running one.
  virtual int MakeMapSurface(const ShortRect& /*mapRect*/) { return 0; }
  virtual void DropMadeMapSurface() {}
  virtual void AdoptMadeMapSurface() {}

  // --- What the rules of combat, orders, set-up and the opponent show.
  // The unit's frame in the deployment window is to be drawn again: false when that window is
  // not open.
  virtual bool InvalidateDeploymentFrame(UnitRecord* /*unit*/) { return false; }
  virtual void DrawDeploymentWindow() {}
  // The new-game reset: the map picture and the game's windows are forgotten.
  virtual void ForgetGameWindows() {}
  // The new-game reset: the sprite sheet is freed, the menus and the map's display options start
  // afresh and the deployment window closes.
  virtual void ResetGameMenus() {}

  // --- What the orders phase, the run-out and the units leaving the map show.
  // The unit's symbol flashes on the map to confirm a setting (nothing when it is off the map).
  virtual void FlashUnitMarker(UnitRecord* /*unit*/) {}
  // The same in the deployment window, for a unit awaiting set-up.
  virtual void FlashDeploymentUnitMarker(UnitRecord* /*unit*/) {}
  // A unit, battery or flight is about to be freed (a unit that left play, a network update, the
  // host's merge, a load or a new game): a window asked for it is asked for no more.
  virtual void ForgetUnit(const UnitRecord* /*unit*/) {}
  virtual void ForgetArtillery(const ArtilleryRecord* /*record*/) {}
  virtual void ForgetAirSortie(const AirSortieRecord* /*record*/) {}
  // The rules dropped the unit's orders at a step it cannot take; the reason is one of
  // ORDERS_STOPPED_* (combat/movement.h). Told once to the player who orders the unit.
  virtual void ShowOrdersStopped(UnitRecord* /*unit*/, int /*reason*/) {}
  // As the orders phase begins: the units of the ordering force whose orders the last combat
  // phase dropped, each with its ORDERS_STOPPED_* reason, told once below the phase's own line.
  virtual void ShowKeptOrdersStops(UnitRecord* const* /*units*/, const int* /*reasons*/,
                                   int /*count*/) {}
  // Rebuilds which units this seat sees for the ordering force and redraws the map.
  virtual void RefreshPlayerView() {}
  // The menu sets of the orders phase, and of the state the game is in.
  virtual void SetOrdersPhaseMenus() {}
  virtual void UpdateMenus() {}
  // Every item greyed but Quit while the host exchanges orders or sends a situation.
  virtual void SetPausedClientMenus() {}
  // Combat > Begin Combat Phase checked and the order-giving items greyed (done), or unchecked.
  virtual void ShowOwnOrdersDone(int /*done*/) {}
  // The Plotting Options items of fire support, reference points, mission objectives and
  // minefield lanes checked as their options stand.
  virtual void SyncPlottingChecks() {}
  // Options items only the first orders phase of a saved game allows are greyed.
  virtual void DisableSavedGameSetupItems() {}
  // A text in message line 1 that flashes the times given, then the lines are cleared.
  virtual void ShowFlashingMessage(const char* /*text*/, int /*flashes*/) {}
  // The countdown box of the orders time limit is drawn anew (at once with redrawNow).
  virtual void InvalidateCountdownBox(int /*redrawNow*/) {}
  // The Combat menu's item takes the string-table text (the run-out item's two wordings).
  virtual void SetCombatItemText(int /*item*/, int /*textId*/) {}

  // --- What network play shows.
  // The network icon of the status bar is drawn anew.
  virtual void InvalidateNetIcon() {}
  // The map window shows the pause notice in place of the map (1), or the map again (0).
  virtual void SetMapBlanked(int /*blanked*/) {}
  // A received message ends a running delay of the display early.
  virtual void AbortDelay(int /*messageType*/) {}
  // The Communications window: whether it is open; a received chat is marked for it; it closes.
  virtual bool CommsWindowOpen() { return false; }
  virtual void MarkChatReceived() {}
  virtual void CloseCommsWindow() {}
  // The status bar's message lines flash the times given when they are next drawn.
  virtual void FlashStatusBar(int /*times*/) {}
  // The area of the unit's name label above its symbol, while names are plotted.
  virtual void InvalidateUnitLabel(UnitRecord* /*unit*/) {}
  // The Communications window opens (or comes to the front when open) with the received text
  // as its first row; a chat line meant for this seat is added to the open window.
  virtual void ShowCommsWindow(const char* /*received*/) {}
  virtual void AddChatLine(const char* /*text*/) {}
  // A WAVE file of the program folder (relative path) starts playing in the background; false
  // when it did not start. Whether a sound still plays.
  virtual bool StartSoundFile(const char* /*relativePath*/) { return false; }
  virtual bool SoundStillPlaying() { return false; }
};

class CombatHost {
 public:
  virtual ~CombatHost() = default;
  // A waiting window event, copied into *event; false when none waits.
  virtual bool NextEvent(EventRecord* event) = 0;
  // True when an event waits (it stays queued).
  virtual bool EventWaiting() = 0;
  // The program's dispatchers of the events the phase serves.
  virtual void DispatchMouseDown(const EventRecord& event) = 0;
  virtual void DispatchKeyDown(const EventRecord& event) = 0;
  virtual void DispatchUpdate(const EventRecord& event) = 0;
  // Gives the network transport its time and serves a deferred message.
  virtual void NetworkIdle() = 0;
  // Blocks until something happens (used while a replay is paused).
  virtual void WaitForEvent() = 0;
  virtual void AutoSave() = 0;
  virtual void SendCombatDone() = 0;
  // The end-of-game status report; non-zero asks for it again.
  virtual int ShowGameStatusReport(int mode) = 0;
  virtual void StopGameRunOut() = 0;
  // The end of a game lifts the "no enemy order of battle" restriction from the reports.
  virtual void ShowEnemyInReports() = 0;
  virtual void CheckSetupLimits() = 0;
  // The per-turn flags of set-up, network play and play by mail start clear each phase.
  virtual void ResetTurnFlags() = 0;
  virtual std::int32_t TickCount() = 0;
  // The end-game question with its two verdict lines (0: line hidden): the choice 104 "Yes, end
  // the game.", 105 "No, continue the game.", 106 "No, and don't ask again.", or 0 when a
  // network message closed it.
  virtual int EndGameChoice(int /*line1*/, int /*line2*/) { return 105; }
  // A Yes/No question of a string-table text; 1 for Yes. What the rules ask is theirs for good
  // (the game may end right after it), so only the player's answer ends the question: a network
  // message that comes meanwhile waits, unread, until it has been answered.
  virtual int AskYesNo(int /*textId*/) { return 0; }

  // --- What the loaders and files of game data ask (gamedata).
  // The player points at a file to open: 1 with it in *spec, 0 when cancelled. The name
  // completes the "Where is the file" title.
  virtual int ChooseFileToOpen(FileRequest /*request*/, const char* /*name*/, FileSpec* /*spec*/) {
    return 0;
  }
  // The player names a file to write: 0 with it in *spec, 1 when cancelled.
  virtual int ChooseFileToSave(FileRequest /*request*/, FileSpec* /*spec*/) { return 1; }
  // The player points at the scenario file a saved game names, asked again after a cancel until
  // the player gives up: 1 with the file picked in *spec, 0 given up.
  virtual int AskWhereScenarioIs(const char* /*fileName*/, FileSpec* /*spec*/) { return 0; }
  // 1 when the password of every protected force is known or typed, 0 at the first refusal.
  // With nobody to type them a protected game stays closed.
  virtual int CheckAllForcePasswords(int /*redraw*/) { return 0; }
  // The screen's work area: a map larger than it is viewed through the Situation Map. No screen
  // without a display.
  virtual pf::Rect WorkArea() { return pf::Rect{}; }
  // Milliseconds of the program's clock: a scenario without a seed seeds from it.
  virtual std::uint32_t Milliseconds() { return 0; }

  // --- What the rules of combat, orders, set-up and the opponent ask.
  // The force's password typed by the player (cancel allowed): 1 accepted or none needed. With
  // nobody to type it a protected force stays closed.
  virtual int AskForcePassword(int /*force*/) { return 0; }
  // The end of the set-up turn, when its first combat phase begins.
  virtual void EndSetupPhase() {}

  // --- What network play asks.
  // A wait that any click or key ends (a received sound) begins and ends: meanwhile the program
  // holds the menu bar greyed, so that a menu item chosen is not taken for the click that ends
  // the wait and lost. Pairs nest.
  virtual void BeginClickWait() {}
  virtual void EndClickWait() {}
  // Serves one waiting user event the way a network wait does (menus, the cancel question,
  // repaint): false when none waited. With nobody to ask nothing waits.
  virtual bool ServeNetworkWaitEvent() { return false; }
  // The host's accept dialog for a newcomer (the record's PIN, force and call sign may change):
  // 1 accepted, 0 refused; *sendUpdate asks for a situation update. Nobody to ask: refused.
  virtual int JoinRequestDialog(int /*mask*/, NetPlayer* /*player*/, const JoinRecord& /*own*/,
                                const JoinRecord& /*other*/, int* /*sendUpdate*/) {
    return 0;
  }
  // The list of players dropped during a data flow, with its explanation text; closes by itself
  // after `seconds` when above 0. Without a display the list stays for the caller to free.
  virtual void NetworkErrorsWindow(int /*seconds*/, int /*textId*/) {}
};

// A host with nothing outside: no events, no network, no dialogs, no saves; the clock stands.
class NullCombatHost : public CombatHost {
 public:
  bool NextEvent(EventRecord*) override { return false; }
  bool EventWaiting() override { return false; }
  void DispatchMouseDown(const EventRecord&) override {}
  void DispatchKeyDown(const EventRecord&) override {}
  void DispatchUpdate(const EventRecord&) override {}
  void NetworkIdle() override {}
  void WaitForEvent() override {}
  void AutoSave() override {}
  void SendCombatDone() override {}
  int ShowGameStatusReport(int) override { return 0; }
  void StopGameRunOut() override {}
  void ShowEnemyInReports() override {}
  void CheckSetupLimits() override {}
  void ResetTurnFlags() override {}
  std::int32_t TickCount() override { return 0; }
};

// The presenter and host the rules use: the null ones until the program installs its own
// (InstallProgramPresenter, combat/ui/program_presenter.h).
extern CombatPresenter* g_combatPresenter;
extern CombatHost* g_combatHost;
