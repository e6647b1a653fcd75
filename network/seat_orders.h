// What a seat gave between turns (a player's orders, fire missions, reference points, air
// sorties) and what keeps it: a player notes its own before a pull replaces its lists and is told
// when the pull did not bring them back; the host notes what each player was last handed, so that
// a collection keeps the umpire's changes made since and adds the player's orders to them.
#pragma once
#include <cstdint>
#include <vector>

struct NetPlayer;
struct UnitRecord;

// Player: the records of its own PIN that carry its orders, as they stood before a pull.
struct GivenOrders {
  std::vector<std::vector<std::uint8_t>> items;
};
void NoteGivenOrders(std::uint8_t pin, GivenOrders* given);
// Whether the game's lists still hold every order, mission, reference point and sortie noted.
bool GivenOrdersKept(const GivenOrders& given);
// Set on a player when a pull replaced orders it had given; the seat shows the note until its
// next pull.
extern int g_ordersReplacedNote;
// The note's two lines as the seat shows them.
const char* OrdersReplacedText();

// A unit's orders as its player gives them: the orders queue, its standing procedures and its
// rules of engagement.
void TakeGivenOrders(UnitRecord* to, const UnitRecord& from);

// Host: the player has just received the host's lists whole (a situation update, or the merged
// orders of an exchange): what it holds of every unit is noted, and its orders count as not
// collected since.
void NoteUnitsHandedTo(NetPlayer* player);
// Host: whether any player an update addresses (one, or every one with null; observers aside)
// may hold orders the host has not collected since it last handed that player its lists.
bool OrdersUncollected(NetPlayer* only);

// Host, before a merge replaces a pulled player's units by the received ones: a unit the umpire
// changed since the player last received it (its PIN, type, position or elements) keeps the
// host's record, with the player's orders taken onto it; a received copy of a unit the umpire
// took out of the game is dropped; a unit the umpire gave the player since is kept though the
// player did not send it. Returns the host units the merge must keep; the received copies it
// dropped are gone from the received lists. `only`: the player of a one-player merge, or null.
std::vector<const UnitRecord*> KeepUmpireChanges(NetPlayer* only);
