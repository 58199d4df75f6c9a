/*
 * Opens a room through the scene's networking manager, then runs a coroutine that fetches the
 * public address and writes it, or an error line, into the text field. Awake has to fill the
 * lookup settings first, because the coroutine builds its request from them.
 */
#include "game/online/host_manager.h"

#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/net/net_address.h"
#include "game/online/network_manager.h"

namespace game {

namespace {

std::string_view TrimLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  return text;
}

}  // namespace

void HostManager::Awake() {
  lookup.url = engine::PlayerPrefs::GetString("publicAddressUrl", kDefaultLookupUrl);
  lookup.timeoutMs = 10000;
  lookup.maxBodyBytes = 64;
}

void HostManager::StartHost() {
  NetworkManager* manager = NetworkManager::Find();
  if (!manager) {
    engine::Debug::LogError("HostManager: there is no networking manager to host with.");
    return;
  }
  manager->StartHost();
  StartCoroutine(GetPublicIPAddress());
}

engine::Routine HostManager::GetPublicIPAddress() {
  engine::HttpGet request(lookup);
  while (request.Poll() == engine::HttpGet::State::Running) co_await engine::NextFrame();
  std::string failure = request.error();
  // The body goes on the screen: only an address is taken (an echo service may end it with a line break).
  if (request.state() == engine::HttpGet::State::Succeeded && !engine::ParseIpv4(TrimLineEnd(request.body())))
    failure = "the reply is not an IPv4 address";
  // Both kinds of failure, a failed request and a reply that is no address, arrive here as text;
  // empty means success.
  if (failure.empty()) {
    if (ipText) ipText->set_text("IP Address: " + request.body());
    co_return;
  }
  engine::Debug::LogError("Error getting public IP address: " + failure);
  if (ipText) ipText->set_text("Error getting IP Address");
}

}  // namespace game
