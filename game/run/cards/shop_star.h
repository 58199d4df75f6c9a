// A star badge: the image on the same object shows the sprite of a star count of 2 to 6, and the one-star
// sprite for any other count.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace game {

class ShopStar : public engine::Component {
 public:
  std::string star_now;
  std::string star1 = "Arts/star1", star2 = "Arts/star2", star3 = "Arts/star3", star4 = "Arts/star4",
              star5 = "Arts/star5", star6 = "Arts/star6";

  bool takesUpdates() const override { return false; }
  void SetStar(int32_t num);
};

}  // namespace game
