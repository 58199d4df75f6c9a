/*
 * Colours the difficulty images from the shop object's progress, falling back to 0 without a shop
 * or SaveManager, which leaves only the first image choosable.
 */
#include "game/meta/difficulty_level.h"

#include "engine/ui/image.h"
#include "game/meta/save_manager.h"

namespace game {

void Difficulty_Level::Tint(int32_t highestProgress) {
  // The index is compared as a signed number, so a negative progress would lock every image.
  for (std::size_t i = 0; i < level_ImageList.size(); ++i)
    if (level_ImageList[i])
      level_ImageList[i]->color = static_cast<int64_t>(i) <= highestProgress ? kChoosable : kLocked;
}

void Difficulty_Level::Refresh() {
  engine::GameObject* shop = engine::GameObject::FindWithTag("shopConfig");
  const SaveManager* progress = shop ? shop->GetComponent<SaveManager>() : nullptr;
  Tint(progress ? progress->GetHighestProgress() : 0);
}

}  // namespace game
