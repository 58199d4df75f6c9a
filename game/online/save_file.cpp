/*
 * Turns an item's votes into stars and carries a clicked entry's data into the browser's details
 * window. The stars come from StarRating, whose result UpdateStarDisplay paints; the click works
 * only once m_workshopItemsController is set.
 */
#include "game/online/save_file.h"

#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/save_file_window.h"
#include "game/online/workshop_items_controller.h"

namespace game {

namespace {
constexpr engine::Color kStarOn{1, 0.82f, 0.2f, 1};
constexpr engine::Color kStarOff{0.45f, 0.47f, 0.55f, 1};
}  // namespace

int32_t SaveFile::StarRating(int64_t likes, int64_t dislikes) {
  const int64_t votes = likes + dislikes;
  if (votes <= 0) return 0;
  // The product stays in integers and only the division is in double: 3 likes and 1 dislike give
  // 15 / 4 = 3.75, so 4 stars.
  return static_cast<int32_t>(std::lround(static_cast<double>(kStars * likes) / static_cast<double>(votes)));
}

void SaveFile::UpdateStarDisplay(int32_t starRating) {
  for (size_t i = 0; i < starImages.size(); ++i) {
    if (!starImages[i]) continue;
    const bool lit = static_cast<int64_t>(i) < starRating;
    starImages[i]->sprite = lit ? starOnSprite : starOffSprite;
    starImages[i]->color = lit ? kStarOn : kStarOff;
  }
}

void SaveFile::OnClick() {
  if (!m_workshopItemsController || !m_workshopItemsController->viewArchive) return;
  engine::GameObject* details = m_workshopItemsController->viewArchive.get();
  auto* window = details->GetComponent<SaveFile_Window>();
  if (!window) return;
  window->saveFile = this;
  window->fileId = fileId;
  window->metadata = metadata;
  if (window->saveFileName && title) window->saveFileName->set_text(title->text());
  if (window->description) window->description->set_text(description);
  // The window is filled before it is switched on, and OpenArchiveDetails runs last, when the
  // fields are set.
  details->SetActive(true);
  m_workshopItemsController->gameObject()->SetActive(false);
  window->OpenArchiveDetails();
}

}  // namespace game
