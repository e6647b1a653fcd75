// The turn's data exchange, data blocks and mirrored unit operations: what the pulls, the
// serving side and the block receivers do with the situation.
#pragma once
#include <cstddef>
#include <cstdint>

#include "network/net_chat.h"  // chat and sounds

struct NetEndpoint;
struct NetPlayer;

// Pulls the situation (kind 1) or the orders (kind 2) through the player's connection.
int PullSession(NetPlayer* player, int kind);
// Host: collects one player's orders, or every player's with null, without handing anything back.
// Asked for inside a wait, it is noted and run once no wait runs, as a situation update is.
int ReceivePlayerOrders(NetPlayer* player);
// Host: the received records replace the players' copies in the game lists (one player, or every
// player pulled with null).
void MergeReceivedOrders(NetPlayer* player);
// Player: sends its orders to the umpire.
int SendOrdersToUmpire();
int SendSituationHeader(NetEndpoint* endpoint);
// Host: the clean-ups after a cancelled or failed exchange (the backup is read back) and update
// (one player, or every player with null).
void CancelOrdersExchange();
void CancelSituationUpdate(NetPlayer* player);
// Reads the backup written when the exchange began; the lists it replaces are kept until the
// read has succeeded. 1 when read.
int RestoreSituationBackup();
// Set when this exchange's backup was written completely.
extern int g_exchangeBackupWritten;
// The failure of a situation update (kind 1) or an orders exchange (kind 2); result 0: no number.
void ShowExchangeFailed(int kind, int result);
void ResetExchangeState();
// Sends a pull's request and waits for the data it asked for from that connection (the header, or
// the last block of the run).
int RequestAndWait(NetEndpoint* endpoint, int type);
int SendUnitBlocks(NetEndpoint* endpoint);
int SendArtilleryBlocks(NetEndpoint* endpoint);
int SendAirBlocks(NetEndpoint* endpoint);
int SendCompressedLists(NetEndpoint* endpoint, char listCode);
int AppendUnitRecords(int force, int count, const std::uint8_t* records);
int AppendArtilleryRecords(int force, int count, const std::uint8_t* records);
int AppendAirSorties(int force, int count, const std::uint8_t* records);
void ReadMapObjectsBlock(const std::uint8_t* data, std::size_t size);
void ApplyLoadOperation();
void ApplyTowOperation();
