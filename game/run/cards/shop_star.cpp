/*
 * Maps a star count to a sprite path, keeps it in star_now and applies it to the image, if any.
 */
#include "game/run/cards/shop_star.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace game {

void ShopStar::SetStar(int32_t num) {
  const std::string* sprites[] = {&star2, &star3, &star4, &star5, &star6};
  star_now = num >= 2 && num <= 6 ? *sprites[num - 2] : star1;
  if (auto* image = GetComponent<engine::Image>()) image->sprite = star_now;
}

}  // namespace game
