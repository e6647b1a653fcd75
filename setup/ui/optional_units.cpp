#include "setup/ui/optional_units.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/scenario_module.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "network/net_players.h"
#include "setup/follow_on.h"
#include "setup/optional_groups.h"
#include "setup/seat.h"
#include "setup/ui/follow_on_dialog.h"
#include "setup/ui/on_map_setup.h"
#include "setup/units_to_set_up.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kRefusalSound = 13071;
constexpr int kNoneLeftText = 11019;
constexpr int kPreviewSizeMode = 3;
constexpr int kPerRow = 10;

bool Abandoned() {
  return g_showStartScreen != 0 || g_quitRequested != 0;
}

void NoneLeft() {
  ShowAlert(0, 1, 0, 0, kRefusalSound, 0, kNoneLeftText, nullptr);
}

// The group resource of the list (force letter) and id, or null data.
ResourceData GroupResource(int listForce, bool computer, int id) {
  return LoadModuleResource(g_scenarioModule, ResourceType(OptionalListType(listForce, computer)), id);
}

// The window's title: the text with ^ replaced by the force's colour name.
std::string ListTitle(int force) {
  std::string title = LoadTextString(6074);
  char name[64] = {};
  ForceColourName(name, force);
  const std::size_t caret = title.find('^');
  if (caret != std::string::npos) title.replace(caret, 1, name);
  return title;
}

// Shows the list; the chosen group's id, or 0.
int ChooseFromList(int force, int height, const std::vector<std::pair<int, std::string>>& rows) {
  std::vector<char[64]> texts(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::snprintf(texts[i], 64, "%s", rows[i].second.c_str());
  }
  int row = -1;
  const int chosen = ListChoiceWindow(1, 350, height, ListTitle(force).c_str(), texts.data(),
                                      int(rows.size()), &row, nullptr);
  RedrawMapWindow();
  if (chosen == 0 || row < 0 || row >= int(rows.size())) return 0;
  return rows[std::size_t(row)].first;
}

void AdvanceSerialInNetworkGame() {
  if ((g_gameMode & MODE_NETWORK) != 0 && g_isHost != 0) AdvanceSettingsSerial();
}

// The preview of the resource's units in the colour of the force.
int Preview(int force, const ResourceData& res) {
  OptionalGroup group;
  if (!res || !ParseOptionalGroup(res.data, res.size, &group, nullptr)) return 0;
  SetSymbolInfoMode(2);
  const int keptSize = g_prefs.symbolSizeMode;
  SetUnitSymbolSet(kPreviewSizeMode, 0, g_symbolStyle);
  const int n = int(group.units.size());
  const int rows = std::max(1, (n + kPerRow - 1) / kPerRow);
  const int slot = g_symbolWidth + 2;
  const int width = g_symbolWidth * kPerRow + 36;
  const int height = rows * slot + 48;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, width, height, "", nullptr);
  MarkOrderWindow(d);
  int answer = 0;
  std::optional<MenusHeldGreyed> holdMenus;
  if (d != nullptr) {
    SetCurrentPort(d);
    holdMenus.emplace();
    d->defaultItem = AddOkButton(d, width - 60, 10, width - 10, 30);
    AddCancelButton(d, width - 130, 10, width - 70, 30);
    ShortRect label;
    MakeRect(&label, 10, 10, 116, 38);
    AddDialogItem(d, 1, &label, LoadTextString(15111).c_str(), 0, 0, 1, g_lightYellow,
                  ITEM_STATIC_TEXT, 0, 0, 10);
    ShowWindowNoActivate(d);
    auto draw = [&] {
      DrawMockDialog(d, 0);
      for (int i = 0; i < n; ++i) {
        const std::int16_t* w = group.units[std::size_t(i)].words;
        UnitRecord temp{};
        temp.typeId = w[0];
        InitUnitFromType(&temp, w[0], std::max<int>(1, w[9]));
        temp.force = std::uint8_t(force);
        const PackedPoint at{std::int16_t(g_symbolWidth / 2 + 38 + (i / kPerRow) * slot),
                             std::int16_t(slot / 2 + 8 + (i % kPerRow) * slot)};
        ComputeUnitSymbolRect(&temp, at);
        ChooseUnitSymbolImage(&temp);
        DrawUnitSymbol(d->dc, &temp, temp.symbolSourceCell, temp.symbolRect);
      }
      ValidatePortRect(d, nullptr);
    };
    draw();
    for (;;) {
      int index = 0;
      std::int32_t id = 0;
      DialogEventStep(1, d, &index, &id, nullptr, 0);
      if (index == HIT_UPDATE_DIALOG) draw();
      if (id == 1 || id == 2 || index == HIT_ESCAPE || index == HIT_NETWORK_MESSAGE ||
          Abandoned()) {
        answer = id == 1 ? 1 : 0;
        break;
      }
    }
    SetCurrentPort(saved == d ? nullptr : saved);
    DisposeProgramWindow(d);
  }
  SetUnitSymbolSet(keptSize, 0, g_symbolStyle);
  RedrawMapWindow();
  UpdateMenusForState();
  return Abandoned() ? 0 : answer;
}

// The units join their group: set up first when the force still sets up, else a move to the
// group or to its edge.
void ScheduleOptionalGroupJoin(int force, TaskGroup* group, int edge,
                               const std::vector<UnitRecord*>& made) {
  if (ForceHasUnitsToSetUp(force)) {
    PortRecord* saved = g_currentPort;
    RunOnMapSetup(force);
    SetCurrentPort(saved);
    return;
  }
  if (edge == 0) return;
  ScheduleJoinMoves(made, OptionalJoinPoint(force, group, edge));
}

void OptionalGroupArrival(int force, TaskGroup* group, const char* name) {
  if (ForceHasUnitsToSetUp(force)) {
    RunOnMapSetup(force);
    return;
  }
  if (group == nullptr || !IsPendingFollowOnGroup(group)) return;
  const bool computer = g_computerOpponent != 0 && g_computerForce == force;
  // The computer's routes move only units on the map: without an entry point of its own, its
  // group would wait off the map for the rest of the game. The units whose time has come enter
  // once the point is chosen, also in a window a network message put off and asked again.
  if (computer) {
    SetComputerGroupEntryPoint(force, group);
    BringArrivedUnitsOn(force, group);
  } else {
    FollowOnEntryDialog(force, group, name, BringArrivedUnitsOn);
  }
}

// Adds the group of the resource to the force; the id recorded for a once-only group is the
// player list's. A use is recorded only for a group of the force's own list: the record names
// the force and the id alone, so a group from another force's list would hide the force's own
// group of that id.
void AddGroup(int force, const ResourceData& res, int chosenId, bool ownList) {
  const std::uint8_t running = g_ordersPhaseRunning;
  g_ordersPhaseRunning = 0;
  OptionalGroup group;
  if (res && ParseOptionalGroup(res.data, res.size, &group, nullptr)) {
    bool existed = false;
    const std::vector<UnitRecord*> made = CreateOptionalGroupUnits(force, group, &existed);
    TaskGroup* target = FindTaskGroup(force, group.group.words[0]);
    if (existed || target == nullptr) {
      ScheduleOptionalGroupJoin(force, target, group.group.words[6], made);
    } else {
      OptionalGroupArrival(force, target, group.displayName.c_str());
    }
    if (group.onceOnly && ownList && !RecordOptionalGroupUse(force, chosenId)) MemoryErrorAlert();
    ClearMessageLines();
    UpdateForceSymbols(force);
    RedrawMapWindow();
  }
  g_ordersPhaseRunning = running;
}

}  // namespace

void OptionalUnitsCommand(int force) {
  if (force != 1 && force != 2) return;
  const int count = CountResources(g_scenarioModule, ResourceType(OptionalListType(force, false)));
  if (count == 0) {
    NoneLeft();
    return;
  }
  while (RunOptionalUnitsList(force, count) == 0 && !Abandoned()) {
  }
}

void AnyOptionalUnitsCommand(int force, int list) {
  if (force < 1 || force >= FORCE_SLOTS || (list != 1 && list != 2)) return;
  const int count = CountResources(g_scenarioModule, ResourceType(OptionalListType(list, false)));
  if (count == 0) {
    NoneLeft();
    return;
  }
  while (RunAnyOptionalUnitsList(force, list, count) == 0 && !Abandoned()) {
  }
}

int RunOptionalUnitsList(int force, int) {
  const auto rows = OptionalListEntries(g_scenarioModule, force, force, true);
  if (rows.empty()) {
    NoneLeft();
    return 1;
  }
  const int id = ChooseFromList(force, 500, rows);
  if (id == 0) return 1;
  if (OptionalUnitPreview(force, id) != 0) {
    AdvanceSerialInNetworkGame();
    AddOptionalGroup(force, id);
  }
  return Abandoned() ? 1 : 0;
}

int RunAnyOptionalUnitsList(int force, int list, int) {
  const auto rows = OptionalListEntries(g_scenarioModule, list, force, false);
  if (rows.empty()) {
    NoneLeft();
    return 1;
  }
  const int id = ChooseFromList(force, 300, rows);
  if (id == 0) return 1;
  if (AnyOptionalUnitPreview(force, list, id) != 0) {
    AdvanceSerialInNetworkGame();
    AddAnyOptionalGroup(force, list, id);
  }
  return Abandoned() ? 1 : 0;
}

int OptionalUnitPreview(int force, int id) {
  return Preview(force, GroupResource(force, false, id));
}

int AnyOptionalUnitPreview(int force, int list, int id) {
  return Preview(force, GroupResource(list, false, id));
}

void AddOptionalGroup(int force, int id) {
  const bool computer = g_computerOpponent != 0 && g_computerForce == force;
  const int variant = computer ? PickComputerOptionalGroup(g_scenarioModule, force, id) : 0;
  AddGroup(force,
           variant != 0 ? GroupResource(force, true, variant) : GroupResource(force, false, id), id,
           true);
}

void AddAnyOptionalGroup(int force, int list, int id) {
  const bool computer = g_computerOpponent != 0 && g_computerForce == list;
  const int variant = computer ? PickComputerOptionalGroup(g_scenarioModule, list, id) : 0;
  AddGroup(force,
           variant != 0 ? GroupResource(list, true, variant) : GroupResource(list, false, id), id,
           list == force);
}
