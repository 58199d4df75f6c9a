// Set-up shared by the benchmarks that build units from the shipped tables.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/scenes/prefabs.h"

namespace bench {

// The player's own data folder is never touched: settings go to a throwaway one.
inline void UseThrowawayDataFolder() {
  static const bool once = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("brawnel-bench-" + std::to_string(::getpid()));
    engine::SetDataFolder(dir);
    engine::PlayerPrefs::Open(dir / "prefs.json");
    return true;
  }();
  static_cast<void>(once);
}

// A fresh runtime to build units in, for as long as it lives: the object templates, the health-bar parent and
// the pool manager a build takes its model and bars from, in normal mode, with the console off so that stray
// log lines stay out of the figures.
class UnitScene {
 public:
  UnitScene() {
    UseThrowawayDataFolder();
    engine::Runtime::Reset();
    engine::Debug::SetConsoleEnabled(false);
    game::RegisterPrefabs();
    engine::PlayerPrefs::SetString("mode", "normal");
    engine::GameObject::Create("HP bars")->set_tag("HP_Parent");
    pools_ = engine::GameObject::Create("Scene Pools")->AddComponent<game::GameObjectPoolManager>();
  }
  ~UnitScene() {
    engine::Runtime::Reset();
    engine::Debug::SetConsoleEnabled(true);
  }
  UnitScene(const UnitScene&) = delete;
  UnitScene& operator=(const UnitScene&) = delete;

  game::GameObjectPoolManager& pools() const { return *pools_; }
  // A unit object from the "Npc" pool, not built yet.
  game::StatusInfo& TakeUnit() const {
    return *pools_->GetGameObject("Npc", {}, engine::Quaternion::identity())->GetComponent<game::StatusInfo>();
  }

 private:
  game::GameObjectPoolManager* pools_ = nullptr;
};

}  // namespace bench
