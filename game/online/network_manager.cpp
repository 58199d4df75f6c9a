/*
 * Starts and stops this process's part in a room, as host or as guest, over one lazily made
 * network context. Awake reads the profile, port and registry folder that both roles use. A host
 * listens, publishes its address under its user id and registers its match with the battle mode; a
 * guest turns the typed text into an address, if need be through the same registry, connects and
 * registers likewise. Stopping undoes these steps, and each stop method acts only on its own role.
 */
#include "game/online/network_manager.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "engine/io/printable_text.h"
#include "engine/net/net_address.h"
#include "engine/services/room_registry.h"
#include "game/online/player.h"

namespace game {

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// Empty text is refused explicitly, since all_of alone would accept it.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

NetworkManager* NetworkManager::Find() {
  engine::GameObject* go = engine::GameObject::FindWithTag(kTag);
  return go ? go->GetComponent<NetworkManager>() : nullptr;
}

void NetworkManager::Awake() {
  const std::filesystem::path data = engine::DataFolder();
  profile = engine::LoadLocalProfile(data);
  const int32_t port = engine::PlayerPrefs::GetInt("onlinePort", kDefaultPort);
  // The range is checked before the narrowing cast: a stored 70000 would otherwise wrap to port
  // 4464.
  hostPort = port > 0 && port <= 65535 ? static_cast<uint16_t>(port) : kDefaultPort;
  const std::string folder = engine::PlayerPrefs::GetString("roomFolder");
  roomFolder = folder.empty() ? data / "rooms" : std::filesystem::path(folder);
}

engine::NetworkContext& NetworkManager::network() {
  // Made on first use, so that the settings given after the component woke apply; kept for the manager's life,
  // since the room's players (and their lists) belong to it.
  if (!network_) network_ = std::make_unique<engine::NetworkContext>(&Player::Create, netSettings);
  return *network_;
}

void NetworkManager::OnDestroy() {
  StopHost();
  StopClient();
  RegisterMatch(false);
}

// The match is made once and reused by later rooms, as is the context it refers to. On closing,
// the current match is cleared only if it is still this manager's, so one registered by another
// manager stays.
void NetworkManager::RegisterMatch(bool running) {
  if (running) {
    if (!match_) match_ = std::make_unique<OnlineMatch>(network());
    BattleMatch::SetCurrent(match_.get());
  } else if (match_ && BattleMatch::Current() == match_.get()) {
    BattleMatch::SetCurrent(nullptr);
  }
}

bool NetworkManager::StartHost() {
  if (isNetworkActive()) {
    engine::Debug::LogError("Cannot host: this player is already in a room.");
    return false;
  }
  if (!network().StartHost(maxConnections, hostPort, {profile.userId, profile.displayName}, bindAddress)) return false;
  // Guests on this machine reach a host listening on every address through the loopback.
  const std::optional<uint32_t> bound = engine::ParseIpv4(bindAddress);
  // A host bound to every address, or to text that does not parse, is published under the
  // loopback. The port is read back from the running context, not from hostPort.
  engine::NetAddress reach{bound && *bound != 0 ? *bound : kLoopback, network_->port()};
  // Only a successful publish is remembered, so StopHost withdraws nothing that was not written.
  if (engine::RoomRegistry(roomFolder).Publish(profile.userId, reach)) publishedId_ = profile.userId;
  RegisterMatch(true);
  engine::Debug::Log("Hosting room " + std::to_string(profile.userId) + " for " + std::to_string(maxConnections) +
                     " players on port " + std::to_string(reach.port) + ".");
  return true;
}

bool NetworkManager::StartClient() {
  if (isNetworkActive()) {
    engine::Debug::LogError("Cannot join: this player is already in a room.");
    return false;
  }
  const std::string shown = engine::PrintableText(networkAddress);
  // The forms are tried in order: address with port, bare address with hostPort, then digits alone
  // as a room id.
  std::optional<engine::NetAddress> address = engine::ParseNetAddress(networkAddress);
  if (!address)
    if (const auto ip = engine::ParseIpv4(networkAddress)) address = engine::NetAddress{*ip, hostPort};
  if (!address && AllDigits(networkAddress)) {
    uint64_t roomId = 0;
    // Digits alone may still not fit: 18446744073709551616 is one past the 64-bit range and ends
    // here.
    if (!engine::numbers::TryParseUInt64(networkAddress, roomId)) {
      engine::Debug::LogError("Cannot join \"" + shown + "\": not a 64-bit room id.");
      return false;
    }
    if (roomId == 0) {
      engine::Debug::LogError("Cannot join room 0: no room has that id.");
      return false;
    }
    address = engine::RoomRegistry(roomFolder).Find(roomId);
    if (!address) return false;
  }
  if (!address) {
    engine::Debug::LogError("Cannot join \"" + shown + "\": not an address a.b.c.d:port nor a room id.");
    return false;
  }
  if (!network().StartClient(engine::FormatNetAddress(*address), {profile.userId, profile.displayName})) return false;
  RegisterMatch(true);
  return true;
}

void NetworkManager::StopHost() {
  // Done outside the server test below, so the entry goes even when the session has already ended.
  if (publishedId_ != 0) engine::RoomRegistry(roomFolder).Withdraw(publishedId_);
  publishedId_ = 0;
  if (network_ && network_->isServer()) {
    network_->Stop();
    RegisterMatch(false);
  }
}

void NetworkManager::StopClient() {
  // A host is active too; the server test keeps this call from closing its room.
  if (network_ && network_->isActive() && !network_->isServer()) {
    network_->Stop();
    RegisterMatch(false);
  }
}

}  // namespace game
