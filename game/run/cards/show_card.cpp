/*
 * Fills a small card and, while the pointer is on it, opens a shared big-card holder beside it.
 * cardInitialized must run first: it stores the holder and its BigCard, and without both a hover
 * does nothing. Leaving conceals that same holder.
 */
#include "game/run/cards/show_card.h"

#include "engine/ui/image.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/cards/big_card.h"
#include "game/run/cards/card_face.h"

namespace game {

void ShowCard::cardInitialized(int32_t id, engine::GameObject* holder) {
  bigCard = holder;
  bigCardConfig = HolderBigCard(holder);
  ID = id;
  currentSkillsList = MyReadCSV::FindInDictionary(GameManager::config().CardTable(id), id);
  CardFace* face = CardFace::Fill(gameObject(), id, CardSize::Small);
  card = face->card;
  frame = face->frame;
}

void ShowCard::OnPointerEnter(engine::PointerEventData&) {
  if (!bigCard || !bigCardConfig) return;
  bigCard->SetActive(true);
  engine::Transform* self = transform();
  engine::Transform* parent = self->parent();
  const float parentWorldScale = parent ? parent->lossyScale().x : 1;
  const float parentScale = parent ? parent->localScale().x : 1;
  // Dividing the parent's own scale out of its world scale leaves the scale of its ancestors: a
  // world scale of 1 at a local scale of 0.5 gives 260 * 1 / 0.5 = 520. A parent scale of 0
  // divides by 1.
  const float distance = kDistance * parentWorldScale / (parentScale != 0 ? parentScale : 1);
  // On the right part of the screen the big card opens on the card's left, with the left box.
  const bool onTheLeft = self->position().x > kRightPartFrom * self->localScale().x;
  bigCardConfig->Open(ID, kRevealSeconds, onTheLeft);
  engine::Transform* view = bigCardConfig->transform();
  view->set_localScale(engine::Vector3::one() * kOpeningScale);
  view->set_position(self->position() + engine::Vector3{onTheLeft ? -distance : distance, 0, 0});
}

void ShowCard::OnPointerExit(engine::PointerEventData&) { ConcealBigCardHolder(bigCard.get()); }

}  // namespace game
