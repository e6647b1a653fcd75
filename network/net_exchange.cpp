/*
 * Pulls the situation or the orders over a network connection, merges what players send into the
 * host's lists, and undoes an exchange that fails or is cancelled. PullSession drives one pull:
 * PullBody asks for the header, whose section flags decide which lists are requested next, and the
 * arriving blocks gather in incoming lists. A client puts these in place of its own lists, which
 * wait in a SituationStash in case the pull fails; the host leaves them until MergeReceivedOrders
 * replaces the players' old records. Links between records are turned into identifiers before
 * lists change hands and back into references once the lists are complete, with g_refState telling
 * which form holds.
 */
#include "network/net_exchange.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "combat/known_minefields.h"
#include "combat/visibility.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/list_appenders.h"
#include "gamedata/marker_rects.h"
#include "gamedata/missile_sweep.h"
#include "gamedata/net_situation_file.h"
#include "gamedata/opfor_prefs.h"
#include "gamedata/preferences.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "network/net_blocks.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/seat_orders.h"
#include "network/situation_lists.h"
#include "network/transport.h"
#include "setup/scenario_markers.h"
#include "toolbox/random.h"
#include "toolbox/texts.h"

namespace {

constexpr int kSoundError = 13071;

constexpr int kTextAskingSituation = 5566;
constexpr int kTextReceivingOrdersFrom = 5567;
constexpr int kTextReceivingSituationFrom = 5568;
constexpr int kTextExchangeFailed = 5569;
constexpr int kTextUpdateFailed = 5570;
constexpr int kTextErrorNumber = 5571;
constexpr int kTextOrdersReceived = 7506;
constexpr int kTextUpdateReceived = 7507;
constexpr int kTextUpdateCancelled = 9012;
constexpr int kTextExchangeCancelled = 9013;
constexpr int kTextHostWillBeAdvised = 9014;
constexpr int kTextPlayersNeedUpdate = 9015;
constexpr int kTextAskingOrders = 10023;

// A pull tells its progress on the second line; the first keeps what the operation or its
// announcement put there.
void Line2(const std::string& line2) {
  g_combatPresenter->SetMessageLine2(1, line2.c_str());
}

// Forces are numbered from 1, so this loop, like the others here, leaves slot 0 alone.
bool AnyTaskGroups() {
  for (int f = 1; f < FORCE_SLOTS; ++f)
    if (g_forces[f].groups != nullptr) return true;
  return false;
}

bool TwoPlayerGame() {
  return (g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0;
}

bool TeamsGame() {
  return (g_gameMode & MODE_TEAMS_NETWORK) != 0;
}

// Copies at most 15 characters and fills the rest with zeros, so the result is terminated even
// when the source is not. A 6-character password gives n = 6 and 10 zero bytes; a source with no
// zero in its 16 bytes gives n = 15 and one.
void CopyPassword(char (&to)[16], const char (&from)[16]) {
  const std::size_t n = strnlen(from, sizeof from - 1);
  std::memcpy(to, from, n);
  std::memset(to + n, 0, sizeof to - n);
}

// A preference missing from this comparison would not be noticed when it alone differs: PullBody
// would then neither copy the header's preferences nor refresh what depends on them.
bool SamePrefs(const PerGamePrefs& a, const PerGamePrefs& b) {
  return a.artySmokeDefeatsThermal == b.artySmokeDefeatsThermal &&
         a.vehicleSmokeDefeatsThermal == b.vehicleSmokeDefeatsThermal &&
         a.opforTankThermal == b.opforTankThermal && a.opforAtgmThermal == b.opforAtgmThermal &&
         a.improvedOpforWarheads == b.improvedOpforWarheads &&
         a.firingUnitsAlwaysSpotted == b.firingUnitsAlwaysSpotted &&
         a.maxNormalVisibility == b.maxNormalVisibility &&
         a.maxThermalVisibility == b.maxThermalVisibility &&
         a.noEnemyOobReports == b.noEnemyOobReports;
}

// A two-player host takes from the other commander's header only what that commander decides
// for his own side: supply, support chances, the exit goal and his password. Its values passed
// the saved-game reader's checks when the header arrived.
void TakeOtherSideFields(const SituationHeader& h) {
  // An own force other than blue makes blue the other side.
  const int other = g_ownForce == FORCE_BLUE ? FORCE_RED : FORCE_BLUE;
  const ForceRecord& from = h.forces[other];
  ForceRecord& to = g_forces[other];
  to.supplyLevel = from.supplyLevel;
  to.randomSortieChanceB = from.randomSortieChanceB;
  to.randomSortieChanceA = from.randomSortieChanceA;
  to.resupplyChance = from.resupplyChance;
  to.exitPercent = from.exitPercent;
  CopyPassword(to.password, from.password);
  // A host that sits as observer commands neither side, so both passwords come from the header;
  // one of them repeats the copy above.
  if (g_ownPin == NET_PIN_OBSERVER) {
    CopyPassword(g_forces[FORCE_BLUE].password, h.forces[FORCE_BLUE].password);
    CopyPassword(g_forces[FORCE_RED].password, h.forces[FORCE_RED].password);
  }
}

void TakeAllPasswords(const SituationHeader& h) {
  for (int f = 1; f < FORCE_SLOTS; ++f) CopyPassword(g_forces[f].password, h.forces[f].password);
}

// Each force's received list becomes its list (a player's lists were emptied for the pull).
template <class R>
void TakeIncoming(R*& list, R*& incoming) {
  // The records change owner without being copied, and the incoming head is cleared so that a
  // later FreeIncomingLists cannot free them a second time. When the section was not announced
  // nothing was requested, so the incoming list is normally empty and the force's list becomes
  // empty too.
  FreeRecordList(list);
  list = incoming;
  incoming = nullptr;
}

void FreeBattlefieldLists() {
  FreeRecordList(g_unitTallies);
  FreeRecordList(g_minefields);
  FreeRecordList(g_entrenchments);
  FreeRecordList(g_bridges);
  FreeRecordList(g_obstacles);
  FreeRecordList(g_landingZones);
  // The cells are cleared while the clouds still exist, since each cloud tells which cells it
  // covers. Clouds that SwapOut set aside are no longer in this list; their marks stay until
  // ClearEverySmokeCell.
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) ClearSmokeCells(*c);
  FreeRecordList(g_smokeClouds);
  FreeRecordList(g_wrecks);
}

// A section the header did not announce counts as success and costs no message.
int PullList(NetPlayer* player, std::uint16_t section, int request) {
  if ((player->pullFlags & section) == 0) return 0;
  return RequestAndWait(player->endpoint, request);
}

// Steps 5 to 21 of a pull, once the lists are ready for it.
int PullBody(NetPlayer* player, int kind, bool client) {
  // Any step that fails returns its error at once and leaves the lists half filled; PullSession
  // does the clearing up for both roles.
  CombatPresenter& presenter = *g_combatPresenter;
  // The header has to come first: its section flags decide what PullList asks for, and the reply
  // leaves its bytes in g_netHeader for the decoding below.
  int result = RequestAndWait(player->endpoint, NET_MSG_REQUEST_HEADER);
  if (result != 0) return result;
  SituationHeader h{};
  DecodeSituationHeader(g_netHeader, NET_HEADER_SIZE, &h);
  // Replaces just the section bits; the other bits of pullFlags keep their values.
  player->pullFlags = std::uint16_t((player->pullFlags & ~SECTION_BITS) |
                                    (h.sectionFlags & SECTION_BITS));
  char label[256] = {};
  AppendPlayerLabel(player, label);
  Line2(LoadTextString(kind == 2 ? kTextReceivingOrdersFrom : kTextReceivingSituationFrom) +
        label);
  // How much of the header counts depends on the role. A client takes it whole in both kinds of
  // game, passwords included. A two-player host takes a few fields, and none from an observer; a
  // teams host takes nothing from it here.
  if (TwoPlayerGame()) {
    if (client) {
      ApplySituationHeader(0, h);
      TakeAllPasswords(h);
    } else if (h.ownPin != NET_PIN_OBSERVER) {
      TakeOtherSideFields(h);
    }
  } else if (TeamsGame() && client) {
    ApplySituationHeader(0, h);
    TakeAllPasswords(h);
  }
  // Worked out before the copy below, after which the two would be equal; the refresh that follows
  // the lists still needs the answer.
  const bool prefsChanged = !SamePrefs(h.prefs, g_perGamePrefs);
  if (client && prefsChanged) {
    g_perGamePrefs = h.prefs;
    SetVisibilityCaps();
  }
  if ((result = PullList(player, SECTION_UNITS, NET_MSG_REQUEST_UNITS)) != 0) return result;
  // A client puts each list in place as soon as its run has ended. On the host the records stay in
  // the incoming lists, next to those of players pulled earlier, until the merge.
  if (client)
    for (int f = 1; f < FORCE_SLOTS; ++f) TakeIncoming(g_forces[f].units, g_forces[f].receivedUnits);
  if ((result = PullList(player, SECTION_ARTILLERY, NET_MSG_REQUEST_ARTILLERY)) != 0) return result;
  if (client)
    for (int f = 1; f < FORCE_SLOTS; ++f)
      TakeIncoming(g_forces[f].artillery, g_forces[f].receivedArtillery);
  if ((result = PullList(player, SECTION_AIR, NET_MSG_REQUEST_AIR)) != 0) return result;
  if (client)
    for (int f = 1; f < FORCE_SLOTS; ++f)
      TakeIncoming(g_forces[f].airSorties, g_forces[f].receivedAirSorties);
  if ((result = PullList(player, SECTION_TRPS, NET_MSG_REQUEST_TRPS)) != 0) return result;
  if (client) TakeIncoming(g_trps, g_incomingTrps);
  if ((result = PullList(player, SECTION_MISSILES, NET_MSG_REQUEST_MISSILES)) != 0) return result;
  if (client) TakeIncoming(g_missilesInFlight, g_incomingMissiles);
  if (client) {
    // Map objects have no section flag: a client asks for them in each pull, and the host does not
    // ask a player for them at all.
    FreeBattlefieldLists();
    result = RequestAndWait(player->endpoint, NET_MSG_REQUEST_MAP_OBJECTS);
    if (result != 0) return result;
  }
  Line2(LoadTextString(kind == 2 ? kTextOrdersReceived : kTextUpdateReceived));
  // Identifiers can be resolved only now that the lists they refer to have arrived. The host
  // leaves its links as identifiers, because the units they name are not merged yet.
  if (client && g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  result = SendShortMessage(player->endpoint,
                            kind == 2 ? NET_MSG_ORDERS_PULL_DONE : NET_MSG_SITUATION_PULL_DONE);
  if (client) presenter.InvalidateMap();
  // A closing message that could not be sent fails the whole pull, even though the data has
  // arrived; a client then goes back to the lists it set aside.
  if (result != 0) return result;
  // A client refreshes with the preferences it has just taken. The host keeps its own and
  // refreshes during an orders pull when the player's differ from them.
  if (prefsChanged && (kind == 2 || client)) {
    RefreshAllVisibilityRanges();
    ApplyOpforTankThermal();
    ApplyOpforAtgmThermal();
    ApplyOpforWarheadUpgrade();
  }
  if (client) {
    for (int f = 1; f < FORCE_SLOTS; ++f) presenter.UpdateForceSymbols(f);
    presenter.RefreshPlayerView();
    // A situation update, unlike an orders pull, opens a new round of orders: combat counts as
    // finished and the orders as not yet done.
    if (kind == 1) {
      g_remoteCombatRunning = 0;
      g_allOrdersDone = 0;
      g_ownOrdersDone = 0;
      presenter.UpdateMenus();
      // The head of the player list is the entry through whose endpoint a client reaches the host.
      if (g_netPlayers != nullptr) {
        g_netPlayers->combatDone = 1;
        g_netPlayers->ordersDone = 0;
      }
    }
    RebuildKnownMinefieldRegions();
    // Marks of the clouds set aside before the pull are still on the map, so the cells are wiped
    // and marked afresh from the received clouds.
    ClearEverySmokeCell();
    for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) MarkSmokeCells(*c);
    // Runs once the minefield regions and smoke cells match the received lists; units with state 0
    // are passed over.
    for (int f = 1; f < FORCE_SLOTS; ++f)
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
        if (u->state != 0) UpdateUnitVisibility(u);
    presenter.RebuildMapPicture();
    presenter.InvalidateMainWindow();
    presenter.ShowOwnOrdersDone(0);
    presenter.UpdateMenus();
    presenter.RedrawMap();
  }
  // A player has just received the host's table: both sides draw from its first entry.
  g_gameRandomIndex = 0;
  presenter.UpdateMenus();
  return 0;
}

// Walks with the address of the link that leads to each record, so the head needs no case of its
// own. With A, B, C and B to go, the link in A is set to C and the walk stays on that link, so C
// is tested next and neighbours that both go are both found.
template <class R, class Removes>
void RemoveWhere(R*& head, Removes removes) {
  R** at = &head;
  while (*at != nullptr) {
    R* r = *at;
    if (removes(*r)) {
      *at = r->next;
      FreeRecord(r);
    } else {
      at = &r->next;
    }
  }
}

// ListTail gives the address of the last link, which for an empty list is the head itself, so
// appending to nothing works too. Clearing the incoming head leaves the records with one owner.
template <class R>
void AppendList(R*& list, R*& incoming) {
  *ListTail(&list) = incoming;
  incoming = nullptr;
}

// A PIN whose records a merge may replace: not this computer's, not the umpire's, no observer.
bool Replaceable(std::uint8_t pin) {
  // Also keeps a merge from removing the host's own orders, which no pull would bring back.
  return pin != g_ownPin && pin != 0 && pin != NET_PIN_OBSERVER;
}

// Every-players form: a pulled player of that PIN (and force, when given) announced the list.
bool PulledWithList(std::uint8_t pin, int force, std::uint16_t section) {
  // Force 0 matches a player of any force. PullSession clears the flags of a player whose pull
  // failed, so the answer for that player is no and the old records stay.
  for (const NetPlayer* p = g_netPlayers; p != nullptr; p = p->next)
    if (p->pin == pin && (force == 0 || p->force == force) && (p->pullFlags & section) != 0)
      return true;
  return false;
}

// Of units of one force that share a stable id, one that changed hands wins (the first such).
void DropStaleCopies(int force) {
  // A unit changed hands when its pin differs from its originPin. With A (id 7, pin 3, origin 2)
  // and B (id 7, pin 2, origin 2), A is kept and B goes. If both had changed hands, the walk
  // reaches A first and marks B; coming to B later neither unmarks it nor marks A, which is
  // already in the kept set.
  std::unordered_set<const UnitRecord*> kept;
  std::unordered_set<const UnitRecord*> removed;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->pin == u->originPin) continue;
    kept.insert(u);
    for (UnitRecord* v = g_forces[force].units; v != nullptr; v = v->next)
      if (v->unitId == u->unitId && kept.count(v) == 0) removed.insert(v);
  }
  // Removal waits until the walks are over, so that neither loop steps onto a freed record.
  if (!removed.empty())
    RemoveWhere(g_forces[force].units, [&](const UnitRecord& u) { return removed.count(&u) != 0; });
}

}  // namespace

namespace {
// The lists a pull or a read of the backup replaces, kept aside until the new ones have all
// arrived.
struct SituationStash {
  // The stash owns its lists but has no destructor: each SwapOut must be followed by SwapBack or
  // FreeStash, or the records are lost. Slot 0 of the arrays stays unused.
  UnitRecord* units[FORCE_SLOTS] = {};
  ArtilleryRecord* artillery[FORCE_SLOTS] = {};
  AirSortieRecord* air[FORCE_SLOTS] = {};
  TrpRecord* trps = nullptr;
  MissileInFlight* missiles = nullptr;
  BridgeRecord* bridges = nullptr;
  EntrenchmentRecord* entrenchments = nullptr;
  LandingZoneRecord* landingZones = nullptr;
  MinefieldRecord* minefields = nullptr;
  ObstacleRecord* obstacles = nullptr;
  UnitTally* tallies = nullptr;
  SmokeCloud* smoke = nullptr;
  WreckMarker* wrecks = nullptr;
};

// Overwrites the target without freeing what it held, so the target must be empty beforehand.
template <class R>
void Move(R*& to, R*& from) {
  to = from;
  from = nullptr;
}

// Moves list heads only, so records keep their addresses and the live lists are left empty for the
// new data. A list added here must be added to SwapBack and FreeStash as well.
void SwapOut(SituationStash* s) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    Move(s->units[f], g_forces[f].units);
    Move(s->artillery[f], g_forces[f].artillery);
    Move(s->air[f], g_forces[f].airSorties);
  }
  Move(s->trps, g_trps);
  Move(s->missiles, g_missilesInFlight);
  Move(s->bridges, g_bridges);
  Move(s->entrenchments, g_entrenchments);
  Move(s->landingZones, g_landingZones);
  Move(s->minefields, g_minefields);
  Move(s->obstacles, g_obstacles);
  Move(s->tallies, g_unitTallies);
  Move(s->smoke, g_smokeClouds);
  Move(s->wrecks, g_wrecks);
}

// The live lists must be empty at this point, because their heads are overwritten.
void SwapBack(SituationStash* s) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    Move(g_forces[f].units, s->units[f]);
    Move(g_forces[f].artillery, s->artillery[f]);
    Move(g_forces[f].airSorties, s->air[f]);
  }
  Move(g_trps, s->trps);
  Move(g_missilesInFlight, s->missiles);
  Move(g_bridges, s->bridges);
  Move(g_entrenchments, s->entrenchments);
  Move(g_landingZones, s->landingZones);
  Move(g_minefields, s->minefields);
  Move(g_obstacles, s->obstacles);
  Move(g_unitTallies, s->tallies);
  Move(g_smokeClouds, s->smoke);
  Move(g_wrecks, s->wrecks);
}

// Frees the clouds without clearing the smoke cells they marked; the callers see to that with
// ClearEverySmokeCell.
void FreeStash(SituationStash* s) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    FreeRecordList(s->units[f]);
    FreeRecordList(s->artillery[f]);
    FreeRecordList(s->air[f]);
  }
  FreeRecordList(s->trps);
  FreeRecordList(s->missiles);
  FreeRecordList(s->bridges);
  FreeRecordList(s->entrenchments);
  FreeRecordList(s->landingZones);
  FreeRecordList(s->minefields);
  FreeRecordList(s->obstacles);
  FreeRecordList(s->tallies);
  FreeRecordList(s->smoke);
  FreeRecordList(s->wrecks);
}

// A player's failed pull: what arrived goes, and the lists set aside come back whole.
void PutBackHeldLists(SituationStash* s) {
  // What the broken pull had already put in place must go first, since SwapBack would overwrite
  // the list heads and lose those records.
  ClearSituationLists(0);
  SwapBack(s);
  // The lists were set aside with their links as identifiers, wherever the pull stopped.
  g_refState = REFS_IDENTIFIERS;
  // A pull that fails on its closing message has already resolved the new lists, so the state left
  // by PullBody says nothing about the held ones; it is set by hand before this call.
  UnitIdsToRefs();
  // Smoke cells, minefield regions and the picture are derived from the lists, so they are built
  // again from the restored ones.
  ClearEverySmokeCell();
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) MarkSmokeCells(*c);
  RebuildKnownMinefieldRegions();
  g_combatPresenter->RebuildMapPicture();
  g_combatPresenter->InvalidateMainWindow();
}
}  // namespace

// A send error is returned without waiting. The data itself is not returned: it reaches
// g_netHeader or the incoming lists while the wait runs, so 0 means that the caller may read them
// there.
int RequestAndWait(NetEndpoint* endpoint, int type) {
  const int result = SendShortMessage(endpoint, type);
  if (result != 0) return result;
  return WaitForReply(NetReply::kPullData, g_netTimeout, endpoint);
}

// The serving side of the first request in PullBody: sends this computer's header and waits for
// its acknowledgement. Returns 0 or the first error met.
int SendSituationHeader(NetEndpoint* endpoint) {
  if (endpoint == nullptr) return NET_ERR_NO_ENDPOINT;
  SituationHeader h{};
  FillSituationHeader(&h);
  ComputeSectionFlags(&h.sectionFlags);
  std::uint8_t bytes[NET_HEADER_SIZE];
  EncodeSituationHeader(h, bytes);
  // Set after the encoding, which writes the same buffer; the first byte tells the receiver what
  // kind of message this is.
  bytes[0] = NET_MSG_HEADER;
  // Nothing goes for a request its puller may have given up.
  if (ServeGivenUp(endpoint)) return NET_RESULT_GIVEN_UP;
  int result = SendMessageWithRetry(endpoint, bytes, NET_HEADER_SIZE);
  if (result != 0) return result;
  // The player waits with the time-out this header names from now on.
  if (g_isClient == 0) NoteTimeOutTold(endpoint, bytes[NET_HEADER_TIMEOUT_OFFSET]);
  return WaitForReply(NetReply::kAck, g_netTimeout, endpoint);
}

// Kind 2 pulls orders, otherwise the situation. On a client the received lists end up in place of
// its own; on the host they stay in the incoming lists for the caller to merge or free. Returns 0
// or the error that stopped the pull.
int PullSession(NetPlayer* player, int kind) {
  if (player == nullptr || player->endpoint == nullptr) return NET_ERR_NO_ENDPOINT;
  const bool client = g_isClient != 0;
  // Flags of an earlier pull must not survive: if this one failed before its header came, they
  // would announce lists that never arrived.
  ClearSectionFlags(&player->pullFlags);
  Line2(LoadTextString(kind == 2 ? kTextAskingOrders : kTextAskingSituation));
  // A player's own lists wait aside until the host's have all arrived: a pull that fails or is
  // cancelled part-way leaves the player the game it had, its orders in it, to be pulled again.
  SituationStash held;
  GivenOrders given;
  if (client) {
    // Noted while the seat's own lists are still in place, to be compared with the received ones
    // by GivenOrdersKept at the end.
    NoteGivenOrders(g_ownPin, &given);
    g_ordersReplacedNote = 0;
    // Must come before SwapOut: the held lists wait with identifiers as links, and
    // PutBackHeldLists counts on that form.
    if (g_refState == REFS_POINTERS) UnitRefsToIds();
    FreeIncomingLists();
    SwapOut(&held);
    if (AnyTaskGroups()) FreeGroupRouteLists();
  }
  IncomingCounts before;
  // The host pulls one player after another into the same incoming lists, so a failure may not
  // simply empty them. If 40 units had come from earlier players and 12 arrived before this pull
  // broke off, the list goes back to 40.
  NoteIncomingCounts(&before);
  // Must be set before the first request, as blocks are taken only from this connection, and
  // cleared after the pull so that a late block is not appended to anything.
  g_blockSource = player->endpoint;
  g_blockSourcePlayer = client ? nullptr : player;
  // The host's pull from a player holds it a bounded time, however the player paces its answers.
  NetEndpoint* const bounded = client ? nullptr : player->endpoint;
  BeginBoundedTransfer(bounded);
  const int result = PullBody(player, kind, client);
  // Reached whatever the result, since PullBody reports failures by its return value; the bounded
  // time therefore ends with the pull.
  EndBoundedTransfer(bounded);
  g_blockSource = nullptr;
  g_blockSourcePlayer = nullptr;
  if (result != 0 && !client) {
    // A failed pull contributes nothing: its records go, and the merge replaces none of the
    // player's own.
    DropIncomingAfter(before);
    ClearSectionFlags(&player->pullFlags);
  }
  if (client) {
    if (result != 0) {
      PutBackHeldLists(&held);
    } else {
      // The old lists are given up only here, when the new ones are complete and the closing
      // message has gone out.
      FreeStash(&held);
      if (!GivenOrdersKept(given)) {
        // The seat says so until its next pull.
        g_ordersReplacedNote = 1;
        g_combatPresenter->SetMessageLines(1, 0, 0, 0, 0, OrdersReplacedText(),
                                           LoadTextString(kind == 2 ? kTextOrdersReceived
                                                                    : kTextUpdateReceived)
                                               .c_str());
        g_combatPresenter->PlaySound(kSoundError);
      }
    }
  }
  return result;
}

// Null merges the orders of the players pulled in this round, otherwise those of the one player.
// Old records of a pulled player are removed before the received ones are appended, so that the
// new ones are not caught by the same PIN test.
void MergeReceivedOrders(NetPlayer* only) {
  for (int f = 1; f < FORCE_SLOTS; ++f) DropStaleCopies(f);
  // Comes after DropStaleCopies, which frees records: the set holds bare pointers and must not
  // name one that is gone. The removals below spare its members.
  const std::vector<const UnitRecord*> umpireKept = KeepUmpireChanges(only);
  const std::unordered_set<const UnitRecord*> keep(umpireKept.begin(), umpireKept.end());
  const std::uint8_t onlyPin = only != nullptr ? only->pin : 0;
  const int onlyForce = only != nullptr ? only->force : 0;
  const std::uint16_t onlyFlags = only != nullptr ? only->pullFlags : 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    ForceRecord& force = g_forces[f];
    // With all players, a unit goes only if its PIN and force both match a pulled player, while
    // artillery and sorties are matched by PIN alone. With one player, only that player's force is
    // searched.
    if (only == nullptr) {
      RemoveWhere(force.units, [&](const UnitRecord& u) {
        return Replaceable(u.pin) && PulledWithList(u.pin, f, SECTION_UNITS) &&
               keep.count(&u) == 0;
      });
      RemoveWhere(force.artillery, [&](const ArtilleryRecord& r) {
        return Replaceable(r.pin) && PulledWithList(r.pin, 0, SECTION_ARTILLERY);
      });
      RemoveWhere(force.airSorties, [&](const AirSortieRecord& r) {
        return Replaceable(r.pin) && PulledWithList(r.pin, 0, SECTION_AIR);
      });
    } else if (f == onlyForce && Replaceable(onlyPin)) {
      RemoveWhere(force.units,
                  [&](const UnitRecord& u) { return u.pin == onlyPin && keep.count(&u) == 0; });
      RemoveWhere(force.artillery, [&](const ArtilleryRecord& r) { return r.pin == onlyPin; });
      RemoveWhere(force.airSorties, [&](const AirSortieRecord& r) { return r.pin == onlyPin; });
    }
    AppendList(force.units, force.receivedUnits);
    AppendList(force.artillery, force.receivedArtillery);
    AppendList(force.airSorties, force.receivedAirSorties);
  }
  // TRPs are not kept by force, so PIN and announced section decide. In the one-player form the
  // flags come from that player alone.
  const auto trpGoes = [&](std::uint8_t pin) {
    if (!Replaceable(pin)) return false;
    if (only == nullptr) return PulledWithList(pin, 0, SECTION_TRPS);
    return pin == onlyPin && (onlyFlags & SECTION_TRPS) != 0;
  };
  RemoveWhere(g_trps, [&](const TrpRecord& t) { return trpGoes(t.pin); });
  AppendList(g_trps, g_incomingTrps);
  for (MissileInFlight* m = g_missilesInFlight; m != nullptr;) {
    // Read before the record may be freed.
    MissileInFlight* next = m->next;
    const bool goes = Replaceable(m->pin) &&
                      (only == nullptr ? PulledWithList(m->pin, 0, SECTION_MISSILES)
                                       : m->pin == onlyPin && (onlyFlags & SECTION_MISSILES) != 0);
    if (goes) FreeMissileInFlight(m);
    m = next;
  }
  AppendList(g_missilesInFlight, g_incomingMissiles);
  // Links are resolved after the last list is merged, because a kept record may name a unit that
  // has just been replaced by its received copy.
  if (g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      PlaceUnitSymbol(u, u->position);
      g_combatPresenter->RefreshUnitSymbol(u);
    }
}

int ReceivePlayerOrders(NetPlayer* only) {
  // While another operation holds the host, the request is only noted, for everyone or for the one
  // player, and 0 is returned; 0 therefore does not mean that orders have arrived.
  if (HostOperationWaits()) {
    if (only == nullptr) {
      g_ordersCollectionRequested = 1;
    } else {
      only->collectionAsked = 1;
    }
    return 0;
  }
  CombatPresenter& presenter = *g_combatPresenter;
  g_netTransferRunning = 1;
  presenter.SetMessageLines(1, 0, 0, 0, 0, LoadTextString(8556).c_str(), "");
  const auto addressed = [&](NetPlayer* p) {
    return (only == nullptr || p == only) && p->pin != NET_PIN_OBSERVER;
  };
  // Runs one step for each addressed player, observers excepted, and disconnects a player for whom
  // the step returns non-zero. The announcement, the pull and the closing message all go through
  // it.
  const auto forEach = [&](auto&& act) {
    ForEachJoinedPlayer([&](NetPlayer* p) {
      if (addressed(p) && act(p) != 0) DisconnectPlayer(p, 0);
    });
  };
  forEach([](NetPlayer* p) { return SendShortMessage(p->endpoint, NET_MSG_SEND_ORDERS_COMING); });
  if (AnyTaskGroups()) FreeGroupRouteLists();
  FreeIncomingLists();
  // The backup is written before the links become identifiers and before any player's record
  // arrives, so it holds the host's game as it stood; CancelOrdersExchange can go back to it.
  WriteNetSituationFile();
  if (g_refState == REFS_POINTERS) UnitRefsToIds();
  bool pulled = true;
  forEach([&](NetPlayer* p) {
    const int r = PullSession(p, 2);
    if (r != 0) pulled = false;
    // The host holds its orders now: an update no longer replaces any it could keep.
    if (r == 0) p->ordersCollected = 1;
    return r;
  });
  // With all players the merge runs even if some pulls failed, as cleared flags protect those
  // players' old records. With one player the pull must have succeeded and the player must still
  // be listed, because the merge reads its PIN, force and flags.
  if (only == nullptr || (pulled && IsListedPlayer(only))) {
    MergeReceivedOrders(only);
  } else {
    // The one player's pull failed: nothing of it arrived, so nothing of it is replaced.
    FreeIncomingLists();
    if (g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  }
  forEach([](NetPlayer* p) { return SendShortMessage(p->endpoint, NET_MSG_ORDERS_EXCHANGE_DONE); });
  presenter.UpdateMenus();
  g_netTransferRunning = 0;
  presenter.ClearMessageLines();
  presenter.PlaySound(13616);
  if (g_isHost != 0) presenter.InvalidateMap();
  return 0;
}

// Sends no orders itself: it asks the host to collect them, and the host then pulls them from
// here. Returns 1 without a player list, else the result of the send.
int SendOrdersToUmpire() {
  if (g_netPlayers == nullptr) return 1;
  const int result = SendShortMessage(g_netPlayers->endpoint, NET_MSG_COLLECT_MY_ORDERS);
  if (result != 0) g_combatPresenter->PlaySound(kSoundError);
  return result;
}

namespace {
// Orders at the head of the list count as done unless the umpire has to start the combat.
void OwnRecordAfterCancel() {
  if (g_netPlayers == nullptr) return;
  g_netPlayers->combatDone = 1;
  g_netPlayers->ordersDone = g_umpireMustStartCombat == 0 ? 1 : 0;
}

void CancelLines(int first) {
  g_combatPresenter->SetMessageLines(1, 0, 0, 0, 0, LoadTextString(first).c_str(),
                                     LoadTextString(kTextPlayersNeedUpdate).c_str());
}
}  // namespace

// Null cancels for each player, otherwise for the one given. Local state and messages are settled
// first and the players told last; a failed send is not acted upon. The lists are left as they
// are.
void CancelSituationUpdate(NetPlayer* only) {
  CombatPresenter& presenter = *g_combatPresenter;
  g_situationUpdateRequested = 0;
  g_netCancel = 0;
  g_netTransferRunning = 0;
  presenter.ClearMessageLines();
  g_remoteCombatRunning = 0;
  g_allOrdersDone = 0;
  g_ownOrdersDone = 0;
  presenter.UpdateMenus();
  NetPlayer* first = g_netPlayers != nullptr ? g_netPlayers->next : nullptr;
  // Starts after the head, which OwnRecordAfterCancel sets by its own rule.
  for (NetPlayer* p = first; p != nullptr; p = p->next) {
    if (only != nullptr && p != only) continue;
    const bool observer = p->pin == NET_PIN_OBSERVER;
    p->combatDone = 1;
    if (!observer) p->settingsSerialSent = 0;
    // An observer gives no orders, so its orders count as done and nobody waits for them.
    p->ordersDone = observer ? 1 : 0;
  }
  OwnRecordAfterCancel();
  g_gamePaused = 0;
  presenter.ShowOwnOrdersDone(0);
  presenter.UpdateMenus();
  CancelLines(kTextUpdateCancelled);
  ForEachJoinedPlayer([&](NetPlayer* p) {
    if (only == nullptr || p == only) SendShortMessage(p->endpoint, NET_MSG_SITUATION_UPDATE_CANCELLED);
  });
}

// Goes further than CancelSituationUpdate: besides resetting the flags and telling the players, it
// discards received records, resolves the links and may read the lists back from the backup.
void CancelOrdersExchange() {
  CombatPresenter& presenter = *g_combatPresenter;
  g_netCancel = 0;
  g_netTransferRunning = 0;
  presenter.ClearMessageLines();
  g_remoteCombatRunning = 0;
  g_allOrdersDone = 0;
  g_ownOrdersDone = 0;
  presenter.UpdateMenus();
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) {
    p->combatDone = 1;
    p->ordersDone = p->pin == NET_PIN_OBSERVER ? 1 : 0;
  }
  // The loop above included the head and marked its orders as not done unless it is an observer,
  // so this has to come after it.
  if (g_netPlayers != nullptr && g_umpireMustStartCombat == 0) g_netPlayers->ordersDone = 1;
  g_gamePaused = 0;
  presenter.ShowOwnOrdersDone(0);
  presenter.UpdateMenus();
  CancelLines(kTextExchangeCancelled);
  ForEachJoinedPlayer([](NetPlayer* p) {
    p->settingsSerialSent = 0;
    SendShortMessage(p->endpoint, NET_MSG_ORDERS_EXCHANGE_CANCELLED);
  });
  FreeIncomingLists();
  if (g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  // Without a backup written at the start of this exchange the host keeps its own lists: an
  // older file would take the game back further than the exchange went.
  if (g_exchangeBackupWritten != 0) RestoreSituationBackup();
}

// Leaves the seat ready to go on giving orders after a failed pull: flags reset, game no longer
// paused, and the failure shown with a sound.
void ShowExchangeFailed(int kind, int error) {
  CombatPresenter& presenter = *g_combatPresenter;
  g_netCancel = 0;
  presenter.ClearMessageLines();
  g_remoteCombatRunning = 0;
  g_allOrdersDone = 0;
  g_ownOrdersDone = g_ownPin == NET_PIN_OBSERVER ? 1 : 0;
  presenter.UpdateMenus();
  if (g_netPlayers != nullptr) {
    g_netPlayers->combatDone = 1;
    g_netPlayers->ordersDone = 0;
  }
  std::string first = LoadTextString(kind == 2 ? kTextExchangeFailed : kTextUpdateFailed);
  // Error 0 adds nothing; error 12 adds the error text followed by "12.".
  if (error != 0) first += LoadTextString(kTextErrorNumber) + std::to_string(error) + ".";
  // A pull that replaced orders this seat had given keeps saying so.
  presenter.SetMessageLines(1, 0, 0, 0, 0, first.c_str(),
                            g_ordersReplacedNote != 0
                                ? OrdersReplacedText()
                                : LoadTextString(kTextHostWillBeAdvised).c_str());
  presenter.PlaySound(kSoundError);
  g_gamePaused = 0;
  presenter.ShowOwnOrdersDone(0);
  presenter.UpdateMenus();
}

// Resets the same flags as ShowExchangeFailed but shows no message, and clears the situation lists
// as well.
void ResetExchangeState() {
  CombatPresenter& presenter = *g_combatPresenter;
  g_netCancel = 0;
  g_remoteCombatRunning = 0;
  g_allOrdersDone = 0;
  g_ownOrdersDone = g_ownPin == NET_PIN_OBSERVER ? 1 : 0;
  if (g_netPlayers != nullptr) {
    g_netPlayers->combatDone = 1;
    g_netPlayers->ordersDone = 0;
  }
  ClearSituationLists(1);
  g_gamePaused = 0;
  presenter.ShowOwnOrdersDone(0);
  presenter.UpdateMenus();
}


// Zero means that this exchange has no backup of its own, and CancelOrdersExchange then leaves the
// lists alone.
int g_exchangeBackupWritten = 0;

// Returns 1 only when the lists were replaced from the backup. It returns 0 when the read fails,
// and also for a client in a teams game, where nothing is touched.
int RestoreSituationBackup() {
  if (g_isClient != 0 && TeamsGame()) return 0;
  FreeIncomingLists();
  // Done before the lists are set aside: if the read fails, SwapBack returns them as they are,
  // with no conversion afterwards.
  if (g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  SituationStash stash;
  SwapOut(&stash);
  if (ReadNetSituationFile() == 0) {
    // The read reported its failure; the game goes on with the lists it had.
    SwapBack(&stash);
    return 0;
  }
  FreeStash(&stash);
  // The replaced clouds were freed with their marks still on the map, so the cells are wiped
  // before the restored clouds mark theirs.
  ClearEverySmokeCell();
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) MarkSmokeCells(*c);
  RebuildKnownMinefieldRegions();
  g_combatPresenter->RebuildMapPicture();
  g_combatPresenter->InvalidateMainWindow();
  return 1;
}
