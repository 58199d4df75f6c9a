/*
 * Reads the system clock once in Start and logs its count cast to whole milliseconds; without an
 * initialized SteamManager it logs nothing.
 */
#include "game/online/steam_script.h"

#include <chrono>
#include <string>

#include "engine/core/log.h"
#include "game/online/steam_manager.h"

namespace game {

void SteamScript::Start() {
  if (!SteamManager::Initialized()) return;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  engine::Debug::Log(std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count()));
}

}  // namespace game
