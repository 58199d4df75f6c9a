// Tables of the configuration object a test sets for itself, and puts back as they were when it ends.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/data/game_manager.h"

namespace game::testing {

class SavedConfig {
 public:
  SavedConfig() = default;
  SavedConfig(const SavedConfig&) = delete;
  SavedConfig& operator=(const SavedConfig&) = delete;
  ~SavedConfig() { Restore(); }

  // Sets member `member` of the configuration object to `value`, keeping what it held for Restore.
  template <class T>
  void Set(T GameManager::*member, std::type_identity_t<T> value) {
    auto held = std::make_shared<T>(std::exchange(GameManager::config().*member, std::move(value)));
    restores_.emplace_back([member, held] { GameManager::config().*member = std::move(*held); });
  }

  // Puts back every member Set changed, the last one first.
  void Restore() {
    for (; !restores_.empty(); restores_.pop_back()) restores_.back()();
  }

 private:
  std::vector<std::function<void()>> restores_;
};

}  // namespace game::testing
