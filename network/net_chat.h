// Chat between the computers of a network game, and the sounds one computer sends the others.
// Every chat message travels through the host: a client sends to the host only, and the host
// shows what is meant for it and forwards the rest, never back to the connection it came on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct NetEndpoint;
struct NetPlayer;

// Recipient mask bits of a chat record (bytes 6..7, little-endian); force f has bit 1 << (f - 1).
constexpr std::uint16_t CHAT_TO_HOST = 0x100;
constexpr std::uint16_t CHAT_TO_ALL = 0x200;
constexpr int CHAT_RECORD_SIZE = 264;
constexpr int CHAT_TEXT_MAX = 255;

std::uint16_t ChatForceBit(int force);
// Writes the 264-byte record: type, sender PIN, mask and text (a text longer than 255
// characters leaves the record's text as it was).
void FillChatRecord(std::uint8_t* record, int type, int senderPin, std::uint16_t mask,
                    const char* text);
std::uint16_t ChatRecordMask(const std::uint8_t* record);

// Whether a message with this mask is shown on this computer.
bool ChatShownHere(std::uint16_t mask);
// Whether the host sends a message with this mask to the participant (its own messages and
// forwarding alike; forwarding also skips the sending connection).
bool ChatGoesTo(std::uint16_t mask, const NetPlayer* player);

// NET_ERR_NO_ENDPOINT for a null endpoint; else sends, retrying while the window is full.
int SendWithRetryChecked(NetEndpoint* endpoint, const void* data, std::uint32_t length);
// Fills a chat record of its own (type 70), never the received one, and sends it: 0, or the
// send's result after alert 17002.
int SendChatRecord(NetEndpoint* endpoint, int senderPin, std::uint16_t mask, const char* text);
// Sends a typed message from this computer: a client to the host, the host to every participant
// the mask reaches. An empty mask means the host (client) or all (host). Returns the number of
// records sent (failures included). On the host a participant that takes nothing within the
// time-out loses its connection.
int SendChatFromSeat(std::uint16_t mask, const char* text);
// Host: forwards the received chat record to the participants it is addressed to; one that takes
// nothing within the time-out loses its connection.
void ForwardChat();
// Shows the received chat record in the open window when it is meant for this computer; on the
// host it is then forwarded.
void ShowReceivedChat();

// Sounds: names are reduced to a plain file name and looked up in "zSounds\" beside the program.
// The list file's names (at most the count on its first line); missing or short files give less.
std::vector<std::string> ParseSoundList(const std::string& text);
std::vector<std::string> ReadSoundList();
// The plain file name a sound name may be played as, or "" when it names anything else.
std::string PlainSoundName(const char* name);
// Starts the sound file asynchronously: non-zero when it plays.
int PlaySoundFile(const char* fileName);
// Stops every sound and clears the stop request.
void StopSoundFile();
// Plays a received sound until it ends, a key or click, a pending message or a stop message;
// 0 after a played sound, else non-zero.
int PlayNetworkSound(const char* fileName);
// Sends NET_MSG_PLAY_SOUND with the name to the player, or to every participant with null.
void SendSoundToPlayers(NetPlayer* player, const char* fileName);
// Sends NET_MSG_STOP_SOUND to every participant.
void SendStopSoundToAll();
