// The networking manager of online play, on the scene object tagged "NetworkManager": one instance of the
// networking layer (its NetworkContext, whose records are the room's players), the room's connection limit and
// the address a client connects to.
//
// The address is the text a player typed or the menus made: "a.b.c.d:port" (or "a.b.c.d" for the usual port) is
// joined directly; the decimal text of a host's user id is looked up in the room registry, where a host
// publishes "127.0.0.1:port" under its id while it runs.
//
// Settings (the preferences store): "onlinePort" (the port a host listens on; 7777), "roomFolder" (the
// registry's shared folder; "rooms" in the data folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/net/network_context.h"
#include "engine/services/local_profile.h"
#include "game/online/online_match.h"

namespace game {

class NetworkManager : public engine::Component {
 public:
  static constexpr uint16_t kDefaultPort = 7777;
  static constexpr std::string_view kTag = "NetworkManager";

  // The manager on the object tagged "NetworkManager", or none.
  static NetworkManager* Find();

  int maxConnections = 4;
  std::string networkAddress;
  // Who this process is to the others (the storefront's user): its id is the room's id when it hosts.
  engine::LocalProfile profile;
  uint16_t hostPort = kDefaultPort;
  std::string bindAddress = "0.0.0.0";
  std::filesystem::path roomFolder;
  engine::NetSettings netSettings;  // read when the layer is first used

  // Opens a room for maxConnections players and publishes it under profile.userId. False (logged) when a
  // session is already running or the port cannot be had.
  bool StartHost();
  // Connects toward networkAddress. False (logged) when the text is neither an address nor a published room.
  bool StartClient();
  void StopHost();    // closes the room (every guest is told) and takes it off the registry
  void StopClient();  // leaves the room this process joined; a host stops with StopHost
  bool isNetworkActive() const { return network_ && network_->isActive(); }

  engine::NetworkContext& network();
  // `network` is this manager's instance (a test process may run others beside it).
  bool Owns(const engine::NetworkContext* network) const { return network_ && network_.get() == network; }

  void Awake() override;
  void OnDestroy() override;

 private:
  // Registers this room's match (or none) as the one the battle mode's run talks to.
  void RegisterMatch(bool running);

  std::unique_ptr<engine::NetworkContext> network_;
  std::unique_ptr<OnlineMatch> match_;
  uint64_t publishedId_ = 0;  // the registry entry this host wrote, 0 for none
};

}  // namespace game
