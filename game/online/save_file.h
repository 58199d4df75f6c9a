// One entry of the workshop browser's list: an item's title, author, description, rating stars and archive
// text, marked when this player has favourited it or won its challenge. A click opens the item's details in the
// browser's details window and hides the browser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class WorkshopItemsController;

class SaveFile : public engine::Component {
 public:
  static constexpr int32_t kStars = 5;

  uint64_t fileId = 0;  // the item's workshop id
  engine::Ref<engine::Text> title;
  std::string description;
  std::string metadata;  // the item's archive text
  engine::Ref<engine::Text> author;
  engine::Ref<engine::Text> descriptionText;  // the description as the entry shows it
  engine::Ref<engine::GameObject> isFavorited_icon;  // shown when this player has favourited the item
  engine::Ref<engine::GameObject> succeed;           // shown when this player has won the item's challenge
  engine::Ref<WorkshopItemsController> m_workshopItemsController;
  std::vector<engine::Ref<engine::Image>> starImages;
  std::string starOnSprite = "icon:round-star";
  std::string starOffSprite = "icon:flat-star";

  bool takesUpdates() const override { return false; }

  // The first `starRating` stars lit, the others not.
  void UpdateStarDisplay(int32_t starRating);
  void OnClick();

  // The stars a rating of `likes` against `dislikes` earns: 0 without votes, else the share of likes in
  // kStars steps, rounded.
  static int32_t StarRating(int64_t likes, int64_t dislikes);
};

}  // namespace game
