#include "combat/ui/program_presenter.h"

#include <memory>
#include <vector>

#include "combat/fire_presenter.h"
#include "gamedata/combat_presenter.h"

#include "combat/ui/end_game_dialog.h"
#include "combat/ui/fire_display.h"
#include "combat/ui/sound_waits.h"
#include "combat/ui/wreck_markers.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/ui/map_surface.h"
#include "gamedata/ui/save_file_dialog.h"
#include "gamedata/ui/scenario_file_prompt.h"
#include "gamedata/units.h"
#include "network/net_messages.h"
#include "network/transport.h"
#include "network/ui/comms_window.h"
#include "network/ui/comms_window_actions.h"
#include "network/ui/network_dialogs.h"
#include "network/ui/network_errors_window.h"
#include "network/ui/send_sound_window.h"
#include "orders/run_out.h"
#include "orders/ui/deployment_window.h"
#include "orders/ui/flash_unit_marker.h"
#include "orders/ui/replay_window.h"
#include "orders/ui/support_windows.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/ui/unit_orders_window.h"
#include "platform/ui/clock.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message.h"
#include "platform/ui/sound.h"
#include "reports/ui/report_window.h"
#include "setup/ui/game_reset_display.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/error_number_message.h"
#include "shell/force_passwords.h"
#include "shell/game_loading.h"
#include "shell/main_window.h"
#include "shell/map_object_sprites.h"
#include "shell/map_overlays.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/message_window.h"
#include "shell/situation_map.h"
#include "shell/stack_expansion.h"
#include "shell/status_bar.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/texts.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/file_dialogs.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

// The status line of a seat the umpire paused.
constexpr int kTextPausedNotice = 8565;
constexpr int kEntrenchmentMarkerKind = 1;

// What this seat's map shows. The rules decide alike on every seat and then ask for letters,
// flashes and scrolls over units of any force; the display shows only what the map of this seat
// draws, so that no box, scroll or click gives away a unit the player is not shown.
bool UnitShownOnSeat(const UnitRecord* unit) {
  return unit != nullptr && (unit->flags2 & FLAGS2_VISIBLE) != 0;
}

// A point is kept from this seat when a unit stands there that the seat is not shown and none
// that it is shown.
bool PointShownOnSeat(PackedPoint point) {
  bool hidden = false;
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) continue;
      if (!PointsEqual(u->position, point)) continue;
      if (UnitShownOnSeat(u)) return true;
      hidden = true;
    }
  }
  return !hidden;
}

// The program's phase presenter. It is a fire presenter too, so that the program's fire
// presenter below inherits every member the combat may call on it from here: none falls back
// to the silent base, and inside both classes a member named as a shell routine does what
// that routine does.
class ShellPresenter : public FirePresenter {
 public:
  void PlaySound(int waveId) override { PlayResourceSound(waveId); }

  void BeginCombatDisplay(int replaying) override {
    SuspendPlottingOptions(replaying);
    if (AnyUnitSelected()) DeselectAllUnits();
    CollapseExpandedStack();
  }

  void EndCombatDisplay(int replaying) override {
    if (AnyUnitSelected()) DeselectAllUnits();
    RestorePlottingOptions(replaying);
    if (!replaying) {
      InvalidateMapRect(nullptr);
      RedrawMapWindow();
    }
  }

  void SetCombatMenus(int replaying) override {
    SetMenusCombatPhase();
    if (replaying) ClearMainWindowTopmost();
  }

  void RedrawMenuBar() override { ::RedrawMenuBar(); }
  void InvalidateMainWindow() override { InvalidateMapRect(nullptr); }
  void InvalidateMap() override { InvalidateMapRect(nullptr); }
  void InvalidateMapArea(const ShortRect& rect) override { InvalidateMapRect(&rect); }
  void RedrawMap() override { RedrawMapWindow(); }
  void ShowStatusLine(int textId) override {
    SetMessageLines(1, textId, 0, 0, 0, nullptr, nullptr);
  }
  void ClearStatusLines() override { ClearMessageLines(); }
  void RefreshUnitSymbol(UnitRecord* unit) override { ChooseUnitSymbolImage(unit); }
  void PlaceUnitSymbol(UnitRecord* unit, PackedPoint point) override {
    ComputeUnitSymbolRect(unit, point);
  }
  void DrawUnit(UnitRecord* unit) override { DrawUnitOnMap(unit); }
  // Every letter the combat shows goes through here, from both presenters.
  void FlashUnitLetter(char letter, UnitRecord* unit, int ticks) override {
    if (!UnitShownOnSeat(unit)) return;
    ::FlashUnitLetter(letter, unit, ticks);
  }
  void PlayClickSound() override { ::PlayClickSound(); }

  void ShowUnitEntering(UnitRecord* unit) override {
    ComputeUnitSymbolRect(unit, unit->position);
    if (g_autoScroll) ScrollMapToPoint(unit->position);
    DrawUnitOnMap(unit);
    ::PlayClickSound();
  }
  void ShowUnitArriving(UnitRecord* unit) override {
    ComputeUnitSymbolRect(unit, unit->position);
    ScrollMapToPoint(unit->position);
    DrawUnitOnMap(unit);
  }

  void RestoreCursor() override { InitCursor(); }
  void SetWaitCursor() override { SetCursorShape(CURSOR_WAIT); }
  void RebuildMapPicture() override {
    RenderMapOffscreen();
    DrawMapOverlays();
  }
  void DrawSituationMap() override { ::DrawSituationMap(); }
  void ShowReplayTimeAndTurn() override { ::ShowReplayTimeAndTurn(); }
  // Shown to the seat of the force that learns the entrenchment there (every seat in hot
  // seat, where its marker is drawn), and to a seat that is shown a unit at the point.
  void ShowShotAt(int force, PackedPoint point) override {
    const bool learner = force == g_ownForce || (g_gameMode & MODE_HOT_SEAT) != 0;
    if (!learner && !PointShownOnSeat(point)) return;
    if (g_autoScroll) ScrollMapToPoint(point);
    ::PlayClickSound();
  }
  // The entrenchment's marker (map marker kind 1), at once into the window and the map picture.
  void DrawEntrenchmentMarker(const EntrenchmentRecord& entrenchment) override {
    ShortRect cell;
    MarkerSpriteRect(kEntrenchmentMarkerKind, &cell);
    BlitSpriteAt(cell, entrenchment.point, SPRITE_TO_WINDOW | SPRITE_TO_MAP_SURFACE,
                 pf::RasterOp::kCopy, nullptr, 0, 0);
  }
  void ShowTimedAlert(int textId, int soundId, int seconds) override {
    char text[256] = {};
    LoadText(text, textId, 0);
    ShowAlertWithTimeout(1, 0, 0, 0, soundId, 0, 0, text, seconds);
  }
  void ShowMessage(const char* text, int soundId) override {
    ::ShowAlert(1, 0, 0, 0, soundId, 0, 0, text);
  }
  void ShowAlert(int greyMenus, int redrawMap, int width, int height, int soundId, int textBase,
                 int textOffset, const char* text) override {
    ::ShowAlert(greyMenus, redrawMap, width, height, soundId, textBase, textOffset, text);
  }
  int MemoryErrorAlert() override { return ::MemoryErrorAlert(); }
  void ErrorNumberMessage(int number, const char* text, const char* caption) override {
    ::ErrorNumberMessage(number, text, caption);
  }
  void SetMessageLines(int redrawNow, int base1, int offset1, int base2, int offset2,
                       const char* text1, const char* text2) override {
    ::SetMessageLines(redrawNow, base1, offset1, base2, offset2, text1, text2);
  }
  void SetMessageLine2(int redrawNow, const char* text) override {
    ::SetMessageLine2(redrawNow, 0, 0, text);
  }
  void ClearMessageLines() override { ::ClearMessageLines(); }


  void MoveUnitSymbol(UnitRecord* unit, PackedPoint) override {
    InvalidateMapRect(&unit->frameRect);
    ComputeUnitSymbolRect(unit, unit->position);
    InvalidateMapRect(&unit->frameRect);
  }

  bool InvalidateDeploymentFrame(UnitRecord* unit) override {
    if (g_deploymentWindow == nullptr) return false;
    InvalidatePortRect(g_deploymentWindow, &unit->frameRect);
    return true;
  }
  void DrawDeploymentWindow() override { ::DrawDeploymentWindow(); }
  void ForgetGameWindows() override { ::ForgetGameWindows(); }
  void ResetGameMenus() override { ::ResetGameMenus(); }

 private:
  // Labels, fire support, target reference points and minefield lanes are not drawn while
  // the phase runs; the three plots come back when it ends.
  void SuspendPlottingOptions(int replaying) {
    g_cursorReadout = 0;
    if (UnitLabelMode() || g_plotFireSupport || g_plotTrps || g_plotMinefieldLanes) {
      InvalidateMapRect(nullptr);
    }
    keptFireSupport_ = g_plotFireSupport;
    keptTrps_ = g_plotTrps;
    keptMinefieldLanes_ = g_plotMinefieldLanes;
    // The labels are hidden, not switched off: Plot Unit Names keeps the player's setting.
    g_unitLabelsHidden =
        replaying ? UnitLabelsHidden::kByReplayedCombat : UnitLabelsHidden::kByCombat;
    g_plotFireSupport = g_plotTrps = g_plotMinefieldLanes = 0;
    if (!replaying) {
      for (int item : {2, 3, 5}) CheckMenuItemFlag(g_plottingMenu, item, 0);
      CheckMenuItemFlag(g_plottingMenu, 1, PlotUnitNamesTicked());
    }
  }
  void CollapseExpandedStack() {
    if (g_stackExpanded) CollapseStackExpansion(1);
  }
  void RestorePlottingOptions(int replaying) {
    g_plotFireSupport = keptFireSupport_;
    g_plotTrps = keptTrps_;
    g_plotMinefieldLanes = keptMinefieldLanes_;
    if (!replaying) {
      g_unitLabelsHidden = UnitLabelsHidden::kNo;
      CheckMenuItemFlag(g_plottingMenu, 1, PlotUnitNamesTicked());
    }
  }

  std::int32_t keptFireSupport_ = 0;
  std::int32_t keptTrps_ = 0;
  std::int32_t keptMinefieldLanes_ = 0;
  void SetMenusCombatPhase() { ::SetMenusCombatPhase(); }

 public:
  // What the loaders and files of game data show.
  void ShowMessageWindow(int greyMenus, int width, int height, int soundId, const char* line1,
                         const char* line2, const char* line3) override {
    ::ShowMessageWindow(greyMenus, width, height, soundId, line1, line2, line3);
  }
  void SetArrowCursor() override { SetCursorShape(CURSOR_ARROW); }
  void ShowUnitStatusLine(int clickToContinue, UnitRecord* unit, int full) override {
    ::ShowUnitStatusLine(clickToContinue, unit, full);
  }
  void DrawMapObjectSprite(int markerKind, PackedPoint point) override {
    ::DrawMapObjectSprite(markerKind, point);
  }
  void DrawWreckMarker(int wreckKind, PackedPoint point) override {
    ::DrawWreckMarker(wreckKind, point);
  }
  void UpdateForceSymbols(int force) override { ::UpdateForceSymbols(force); }
  void DisableOptionsMenuItem(int item) override { DisableMenuItemAt(g_optionsMenu, item); }
  void DeselectUnits() override {
    if (AnyUnitSelected()) DeselectAllUnits();
  }
  void ClearUnitHiding() override {
    if (g_symbolInfoMode == 3 || UnitHidingOn()) ::ClearUnitHiding(1);
  }
  void UseUnitSymbolSet(int sizeMode) override { SetUnitSymbolSet(sizeMode, 0, g_symbolStyle); }
  void SetClickSoundOnly(int on) override { g_clickSoundOnly = std::int16_t(on); }
  void StopSounds() override {
    pf::StopSound();
    g_asyncSoundPlaying = 0;
  }
  void CloseMainWindow() override {
    if (g_mainWindow != nullptr && g_mainWindow->window != nullptr) {
      pf::PostMessage(g_mainWindow->window, pf::kMsgDestroy, 0, 0);
    }
  }
  bool CheckMapPicture(const FileSpec& spec, std::string* why) override {
    // The picture decoded here is kept for the map surface built next.
    return KeptMapPicture(spec, why) != nullptr;
  }
  int MakeMapSurface(const ShortRect& mapRect) override {
    DropMadeMapSurface();
    return ::MakeMapSurface(mapRect, &madeMapSurface_);
  }
  void DropMadeMapSurface() override {
    if (madeMapSurface_ != nullptr) DisposeOffscreen(madeMapSurface_);
    madeMapSurface_ = nullptr;
  }
  void AdoptMadeMapSurface() override {
    if (madeMapSurface_ != nullptr) AdoptMapSurface(madeMapSurface_);
    madeMapSurface_ = nullptr;
  }

  void RefreshPlayerView() override { ::RefreshPlayerView(); }
  void SetOrdersPhaseMenus() override { SetMenusOrdersPhase(); }
  void UpdateMenus() override { UpdateMenusForState(); }
  void SetPausedClientMenus() override { SetMenusPausedClient(); }
  void ShowOwnOrdersDone(int done) override {
    CheckMenuItemFlag(g_combatMenu, 1, done);
    if (done) DisableOrderGivingItems();
  }
  void SyncPlottingChecks() override { CheckPlottingMarks(); }
  void DisableSavedGameSetupItems() override {
    for (int item : {10, 19, 16, 15, 17, 18, 12, 13}) DisableMenuItemAt(g_optionsMenu, item);
  }
  void ShowFlashingMessage(const char* text, int flashes) override {
    g_statusFlashCount = std::int16_t(flashes);
    ::SetMessageLines(1, 0, 0, 0, 0, text, "");
    g_statusFlashCount = 0;
    ::ClearMessageLines();
  }
  void InvalidateCountdownBox(int redrawNow) override {
    if (g_mainWindow == nullptr) return;
    const ShortRect strip = StatusStripRect();
    ShortRect box{strip.top, std::int16_t(g_mainWindow->portRect.left + 6), strip.bottom,
                  std::int16_t(g_mainWindow->portRect.left + 106)};
    InvalidatePortRect(g_mainWindow, &box);
    if (redrawNow) DrawStatusBar();
  }
  void SetCombatItemText(int item, int textId) override {
    char text[256] = {};
    LoadText(text, textId, 0);
    SetMenuItemText(g_combatMenu, item, text);
  }

  void FlashUnitMarker(UnitRecord* unit) override { ::FlashUnitMarker(unit); }
  void FlashDeploymentUnitMarker(UnitRecord* unit) override { ::FlashDeploymentUnitMarker(unit); }
  void ForgetUnit(const UnitRecord* unit) override { ForgetOrdersRequestFor(unit); }
  void ForgetArtillery(const ArtilleryRecord* record) override { ForgetSupportRequestFor(record); }
  void ForgetAirSortie(const AirSortieRecord* record) override { ForgetSupportRequestFor(record); }
  void ShowOrdersStopped(UnitRecord* unit, int reason) override {
    ::ShowOrdersStopped(unit, reason);
  }
  void ShowKeptOrdersStops(UnitRecord* const* units, const int* reasons, int count) override {
    ::ShowKeptOrdersStops(units, reasons, count);
  }

  // What network play shows.
  void InvalidateNetIcon() override {
    if (g_mainWindow != nullptr) InvalidatePortRect(g_mainWindow, &g_netIconRect);
  }
  // The blanked map of a paused seat keeps its notice on the message lines until the resume.
  void SetMapBlanked(int blanked) override {
    g_mapBlanked = blanked;
    SetStandingNotice(blanked != 0 ? LoadTextString(kTextPausedNotice).c_str() : nullptr);
  }
  void AbortDelay(int messageType) override { g_delayAbort = messageType; }
  bool CommsWindowOpen() override { return g_commsWindow != nullptr; }
  void CloseCommsWindow() override {
    if (g_commsWindow != nullptr) ::CloseCommsWindow();
  }
  void ShowCommsWindow(const char* received) override { ::ShowCommsWindow(received); }
  void AddChatLine(const char* text) override { ShowChatLine(text); }
  bool StartSoundFile(const char* relativePath) override {
    return ::StartSoundFile(relativePath);
  }
  bool SoundStillPlaying() override {
    if (!pf::SoundPlaying()) return false;
    // The loops that wait for a sound's end ask again and again: each question waits a little
    // (input or network data end the wait at once), so that the wait does not spin the CPU.
    pf::WakeAt(pf::Milliseconds() + 50);
    pf::IdleWait();
    return pf::SoundPlaying();
  }
  void FlashStatusBar(int times) override { g_statusFlashCount = std::int16_t(times); }
 private:
  PortRecord* madeMapSurface_ = nullptr;
};

// The program's fire presenter: the phase presenter's members (its status and report lines,
// letters, wrecks and invalidations) with the shots drawn over the map. A second object: the
// phase's own state (kept plotting options, a map surface made aside) is never asked of it.
class ShellFireDisplay final : public ShellPresenter {
 public:
  // The fire sounds follow the player's sound preferences.
  void PlaySound(int id) override { PlaySoundWithPrefs(id); }
  void ScrollTo(PackedPoint p) override {
    if (g_autoScroll && PointShownOnSeat(p)) ScrollMapToPoint(p);
  }
  // The map moves by as much as the box reaches past the visible map.
  void ScrollToRect(const ShortRect& box) override {
    if (g_autoScroll) ScrollMapToShowRect(box);
  }
  void FlashUnit(UnitRecord* u, int ticks) override {
    if (!UnitShownOnSeat(u)) return;
    DrawUnitOnMap(u);
    FlashMarkerRect(u->symbolRect, ticks);
  }
  void FlashLetter(char c, UnitRecord* u, int ticks) override { FlashUnitLetter(c, u, ticks); }
  void ReportLine(const char* line) override { SetMessageLines(1, 0, 0, 0, 0, line, nullptr); }
  void DrawWreck(int kind, PackedPoint p) override { DrawWreckMarker(kind, p); }
  void FireLine(PackedPoint a, PackedPoint b) override { DrawFireLine(a, b); }
  void MuzzleFlash(int s, PackedPoint p) override { DrawMuzzleFlash(s, p); }
  void LineChargeRocket(int s, PackedPoint p) override { DrawLineChargeRocket(s, p); }
  void BurstFrame(int large, int frame, PackedPoint p, int dh, int dv) override {
    DrawBurstFrame(large, frame, p, dh, dv);
  }
  void SalvoBurstFrame(int smoke, int frame, PackedPoint p) override {
    DrawSalvoBurstFrame(smoke, frame, p);
  }
  void CollapseStack() override { CollapseStackExpansion(1); }
  void RedrawAround(PackedPoint p, int half) override {
    const ShortRect r{int16_t(p.v - half), int16_t(p.h - half), int16_t(p.v + half),
                      int16_t(p.h + half)};
    InvalidateMapRect(&r);
    RedrawMapWindow();
  }
  void HitMarker(UnitRecord* u) override { DrawHitMarker(u); }
  void InvalidateFrame(UnitRecord* u) override { InvalidateMapRect(&u->frameRect); }
  void DrawSmokeCloud(const SmokeCloud& cloud) override { DrawSmokeCloudPicture(cloud); }
  void BlastFlash(PackedPoint centre, int diameter, const ShortRect& rect, int corner, int flashes,
                  int ticks) override {
    DrawBlastFlash(centre, diameter, rect, corner, flashes, ticks);
  }
  void DrawSituationMap() override {
    if (g_situationMapWindow != nullptr) ::DrawSituationMap();
  }
  void SoundAsync(int id) override {
    if (PlaySoundAsync(id) == 0) g_asyncSoundPlaying = 1;
  }
  void WaitSound() override { WaitForSoundEnd(); }
  void Delay(int ticks) override { ::Delay(ticks, nullptr); }
};

class ProgramHost : public CombatHost {
 public:
  // The shell's dispatchers read the event from g_event: it is fetched there and handed on.
  bool NextEvent(EventRecord* event) override {
    const bool fetched = GetNextEvent(-1, &g_event, 0, nullptr) != EVENT_NONE;
    *event = g_event;
    return fetched;
  }
  bool EventWaiting() override { return EventAvailable(-1, &g_event) != 0; }
  void DispatchMouseDown(const EventRecord&) override { ::DispatchMouseDown(); }
  void DispatchKeyDown(const EventRecord&) override { ::DispatchKeyDown(); }
  void DispatchUpdate(const EventRecord&) override { ::DispatchUpdate(); }

  void NetworkIdle() override {
    TransportIdle();
    if (g_pendingMessageType != 0) HandlePendingMessage();
  }
  void WaitForEvent() override { pf::WaitMessage(); }
  void AutoSave() override { SaveGame(2); }
  void SendCombatDone() override { ::SendCombatDone(); }
  int ShowGameStatusReport(int flag) override { return ::ShowGameStatusReport(flag); }
  void StopGameRunOut() override { ::StopGameRunOut(0); }
  void ShowEnemyInReports() override { g_perGamePrefs.noEnemyOobReports = 0; }
  void CheckSetupLimits() override { ::CheckSetupLimits(0); }
  void ResetTurnFlags() override {
    ResetNetworkTurnFlags();
    if (g_gameMode & MODE_PBM) {
      CheckMenuItemFlag(g_fileMenu, 8, 0);
      CheckMenuItemFlag(g_fileMenu, 9, 0);
    }
  }
  std::int32_t TickCount() override { return std::int32_t(::TickCount()); }
  int EndGameChoice(int line1, int line2) override { return EndGameDialog(line1, line2); }
  int AskYesNo(int textId) override {
    return ::AskYesNoUntilAnswered(1, 200, 80, textId, 0, nullptr);
  }

  // What the loaders and files of game data ask.
  int ChooseFileToOpen(FileRequest request, const char* name, FileSpec* spec) override {
    FileChoice choice;
    ::ChooseFileToOpen(OpenFileKindOf(request), name, &choice);
    if (choice.chosen) *spec = choice.spec;
    return choice.chosen;
  }
  int ChooseFileToSave(FileRequest request, FileSpec* spec) override {
    return ::ChooseFileToSave(request == FileRequest::kSavePbmGame ? SAVE_PBM_GAME : SAVE_GAME, 0,
                              spec, nullptr);
  }
  int AskWhereScenarioIs(const char* fileName, FileSpec* spec) override {
    return ::AskWhereScenarioIs(fileName, spec);
  }
  int CheckAllForcePasswords(int redraw) override { return ::CheckAllForcePasswords(redraw); }
  pf::Rect WorkArea() override { return pf::GetWorkArea(); }
  std::uint32_t Milliseconds() override { return pf::Milliseconds(); }
  int AskForcePassword(int force) override { return ::AskForcePassword(force, 1); }
  void EndSetupPhase() override { ::EndSetupPhase(); }

  // What network play asks.
  bool ServeNetworkWaitEvent() override { return ::ServeNetworkWaitEvent(); }
  int JoinRequestDialog(int mask, NetPlayer* player, const JoinRecord& own,
                        const JoinRecord& other, int* sendUpdate) override {
    return ::JoinRequestDialog(mask, player, own, other, sendUpdate);
  }
  void NetworkErrorsWindow(int seconds, int textId) override {
    ::NetworkErrorsWindow(seconds, textId);
  }
  void BeginClickWait() override { clickWaits_.push_back(std::make_unique<ClickWaitHold>()); }
  void EndClickWait() override {
    if (!clickWaits_.empty()) clickWaits_.pop_back();
  }

 private:
  // The holds of the waits begun and not yet ended, the innermost last.
  std::vector<std::unique_ptr<ClickWaitHold>> clickWaits_;

  static int OpenFileKindOf(FileRequest request) {
    switch (request) {
      case FileRequest::kWhereIsMap:
        return OPEN_WHERE_IS_MAP;
      case FileRequest::kTerrainMap:
        return OPEN_TERRAIN_MAP;
      default:  // kSavedGame: the save requests have their own dialog
        return OPEN_SAVED_GAME;
    }
  }
};

}  // namespace

CombatPresenter* ShellCombatPresenter() {
  static ShellPresenter presenter;
  return &presenter;
}

FirePresenter& ShellFirePresenter() {
  static ShellFireDisplay display;
  return display;
}

CombatHost* ProgramCombatHost() {
  static ProgramHost host;
  return &host;
}

void InstallProgramPresenter() {
  g_combatPresenter = ShellCombatPresenter();
  g_combatHost = ProgramCombatHost();
  SetProgramFirePresenter(ShellCombatPresenter(), &ShellFirePresenter());
}
