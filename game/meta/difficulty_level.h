// The fast-mode difficulty display in the start screen's difficulty window: image i stands for difficulty
// i + 1 and is tinted red when that difficulty may be chosen (i <= the highest fast-mode difficulty won by any
// hero, so difficulty 1 always is), white otherwise. Refreshed when it starts and every time it is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Image;
}

namespace game {

class Difficulty_Level : public engine::Component {
 public:
  static constexpr engine::Color kChoosable{1, 70.f / 255, 61.f / 255, 1};
  static constexpr engine::Color kLocked{1, 1, 1, 1};

  std::vector<engine::Ref<engine::Image>> level_ImageList;

  bool takesUpdates() const override { return false; }
  void Start() override { Refresh(); }
  void OnEnable() override { Refresh(); }
  // Tints the images for `highestProgress` (the shop object's SaveManager::GetHighestProgress).
  void Tint(int32_t highestProgress);

 private:
  void Refresh();
};

}  // namespace game
