// The turn's data exchange, data blocks and mirrored unit operations: what the pulls, the
// serving side and the block receivers do with the situation.
#pragma once
#include <cstddef>
#include <cstdint>

struct NetEndpoint;
struct NetPlayer;

// Pulls the situation (kind 1) or the orders (kind 2) through the player's connection.
int PullSession(NetPlayer* player, int kind);
// Host: collects one player's orders.
int ReceivePlayerOrders(NetPlayer* player);
// Player: sends its orders to the umpire.
int SendOrdersToUmpire();
int SendSituationHeader(NetEndpoint* endpoint);
void CancelOrdersExchange();
void CancelSituationUpdate();
// The failure of a situation update (kind 1) or an orders exchange (kind 2); result 0: no number.
void ShowExchangeFailed(int kind, int result);
void ResetExchangeState();
// Sends a request and waits for its answer's flag.
int RequestAndWait(NetEndpoint* endpoint, int type, std::int32_t* flag);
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

// Chat and sounds.
void ForwardChat();
int SendChatRecord(NetEndpoint* endpoint);
void ShowReceivedChat();
void PlayNetworkSound(const char* fileName);
