// The sounds one computer of a network game sends the others: the list of the sounds folder,
// playing a received sound until it ends or is stopped, and the play and stop messages.
#include <cstdlib>
#include <string>
#include <vector>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "network/net_chat.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "platform/files.h"
#include "toolbox/event_record.h"
#include "toolbox/files.h"

namespace {

constexpr const char* kSoundsFolder = "zSounds\\";
constexpr const char* kListFile = "000 Music List.txt";
constexpr int kFileNotFound = -43;
// 1,048,576 bytes; a larger list file is refused before any memory is set aside for it.
constexpr std::size_t kMaxListFile = 1 << 20;

// The two parts are joined with nothing between them, so the program folder has to come with its
// trailing separator.
std::string SoundsFolder() {
  char folder[kMaxPathLength + 1] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  return std::string(folder) + kSoundsFolder;
}

// An empty file succeeds without a read, while a short read fails. On failure the output may
// already be resized, so callers should use it only after true.
bool ReadWholeFile(const std::string& path, std::string* out) {
  pf::FileHandle file = pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting);
  if (file == nullptr) return false;
  const std::int64_t size = pf::FileSize(file);
  bool ok = size >= 0 && std::size_t(size) <= kMaxListFile;
  if (ok) {
    out->assign(std::size_t(size), '\0');
    ok = size == 0 || pf::ReadFile(file, out->data(), out->size()) == long(size);
  }
  pf::CloseGameFile(file);
  return ok;
}

}  // namespace

// The first line holds the number of names and the following lines hold the names. "2", "a.wav",
// "b.wav", "c.wav" yields the first two names; a count larger than the file yields just the lines
// present.
std::vector<std::string> ParseSoundList(const std::string& text) {
  std::vector<std::string> names;
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  if (lines.empty()) return names;
  // Text that is not a number converts to 0 and so gives an empty list.
  const long count = std::strtol(lines[0].c_str(), nullptr, 10);
  for (std::size_t i = 1; i < lines.size() && long(names.size()) < count; ++i)
    names.push_back(lines[i].substr(0, 255));
  return names;
}

std::vector<std::string> ReadSoundList() {
  std::string text;
  if (!ReadWholeFile(SoundsFolder() + kListFile, &text)) return {};
  return ParseSoundList(text);
}

// Returns the name unchanged or an empty string for refusal: "horn.wav" passes, "sub\horn.wav"
// does not.
std::string PlainSoundName(const char* name) {
  if (name == nullptr || name[0] == '\0') return "";
  const std::string s = name;
  // A name from a peer is a file of the sounds folder and nothing else: no folder part, no
  // drive, no way up.
  if (s.find_first_of("\\/:") != std::string::npos) return "";
  if (s == "." || s == "..") return "";
  return s;
}

// Returns as soon as the sound has started, 1 for started and 0 otherwise. The existence check
// uses the full path, but the presenter is given the path relative to the program folder.
int PlaySoundFile(const char* fileName) {
  g_soundStopRequested = 0;
  const std::string plain = PlainSoundName(fileName);
  if (plain.empty()) return 0;
  if (!pf::FileExists(SoundsFolder() + plain)) return 0;
  return g_combatPresenter->StartSoundFile((std::string(kSoundsFolder) + plain).c_str()) ? 1 : 0;
}

void StopSoundFile() {
  g_combatPresenter->StopSounds();
  g_soundStopRequested = 0;
}

// Blocks until the sound ends or is stopped. Returns 0 after playing or for an empty name, -43
// when the name is refused or the file is absent, and 1 when the presenter cannot start it.
int PlayNetworkSound(const char* fileName) {
  if (fileName == nullptr || fileName[0] == '\0') return 0;
  g_soundStopRequested = 0;
  CombatPresenter& presenter = *g_combatPresenter;
  const std::string plain = PlainSoundName(fileName);
  if (plain.empty() || !pf::FileExists(SoundsFolder() + plain)) return kFileNotFound;
  presenter.StopSounds();
  if (!presenter.StartSoundFile((std::string(kSoundsFolder) + plain).c_str())) return 1;
  g_combatHost->BeginClickWait();
  // The stop flag was cleared before the start, so only a request raised since then ends the loop.
  while (g_soundStopRequested == 0 && presenter.SoundStillPlaying()) {
    EventRecord event;
    if (g_combatHost->NextEvent(&event) &&
        (event.what == EVENT_MOUSE_DOWN || event.what == EVENT_KEY_DOWN))
      g_soundStopRequested = 1;
    if ((g_gameMode & MODE_NETWORK) != 0) {
      NetIdle();
      // A message waiting for the deferred handler cuts the sound short, so that control returns
      // to the caller.
      if (g_pendingMessageType != 0) g_soundStopRequested = 1;
    }
  }
  g_combatHost->EndClickWait();
  // A sound that ran out by itself needs no stop. The flag is cleared afterwards so that this
  // request does not carry over.
  if (g_soundStopRequested != 0) presenter.StopSounds();
  g_soundStopRequested = 0;
  return 0;
}

// A null player means every joined player, leaving out this computer's own record. Send results
// are ignored, so one failed send does not keep the sound from the others.
void SendSoundToPlayers(NetPlayer* player, const char* fileName) {
  if (player != nullptr) {
    SendTextMessage(player->endpoint, NET_MSG_PLAY_SOUND, fileName);
    return;
  }
  if (g_netPlayers == nullptr) return;
  ForEachJoinedPlayer([&](NetPlayer* p) { SendTextMessage(p->endpoint, NET_MSG_PLAY_SOUND, fileName); });
}

void SendStopSoundToAll() {
  if (g_netPlayers == nullptr) return;
  ForEachJoinedPlayer([](NetPlayer* p) { SendValueMessage(p->endpoint, NET_MSG_STOP_SOUND, 0); });
}
