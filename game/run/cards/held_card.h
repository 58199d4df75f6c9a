// A held card (deployed or on the bench) can fly away when it is merged: its slot leaves the row for the shop
// object, moves to the target over the given time (scaled time) and then goes back to its pool.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "game/run/cards/draggable_card.h"

namespace game {

class HeldCard : public DraggableCard {
 public:
  engine::Vector3 threeInOneV3;  // velocity of the fly-away
  float threeInOneTimer = 0;     // seconds left of it

  // Starts the fly-away of this card's slot towards `target` (world position) lasting `time` seconds.
  void ThreeInOne(engine::Vector3 target, float time);
  void Update() override;

 protected:
  explicit HeldCard(std::string pool) : pool_(std::move(pool)) {}
  const std::string& pool() const { return pool_; }

 private:
  std::string pool_;  // the pool the slot came from
};

}  // namespace game
