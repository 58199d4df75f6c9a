// Target searches a test scene tries out: `enemy` marks a target with its health; FindHp paints the weakest
// target of the scene red when it starts, FindMinHpOfDistance doubles the size of the weakest one in its reach.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class enemy : public engine::Component {
 public:
  int HP = 0;

  bool takesUpdates() const override { return false; }
};

// The active targets of the scene, in scene order (depth first from each root in turn).
std::vector<enemy*> SceneEnemies();

class FindHp : public engine::Component {
 public:
  static constexpr engine::Color kMarked{1, 0, 0, 1};

  // The scene's target with the lowest HP, the first of equals; null when there is none.
  enemy* Find() const;
  void Start() override;
  bool takesUpdates() const override { return false; }
};

class FindMinHpOfDistance : public engine::Component {
 public:
  static constexpr float kReach = 10;
  static constexpr engine::Vector3 kMarkedScale{2, 2, 2};

  // Among the targets at most `distance` units away, the one with the lowest HP, the first of equals; null when
  // none is that near.
  enemy* minEnemy(float distance) const;
  void Start() override;
  bool takesUpdates() const override { return false; }
};

}  // namespace game
