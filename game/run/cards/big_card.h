// The enlarged card: opened by a click on a card of the shop (ShopConfig::ShowBigCard) or by hovering a card of
// the records screens (ShowCard). It sits on the first child of its holder. An opening shows the bare card
// first; when `timer` runs out its content (art, frame, texts, badges, bonds and the chosen description box)
// is shown, and the card grows back to full size if it was opened smaller.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class DictionaryRow;

class BigCard : public engine::Component {
 public:
  static constexpr float kGrowthPerSecond = 3.5f;  // scale gained per second while below 1

  int32_t ID = 0;
  float timer = 0;  // seconds of scaled time until the content is shown
  engine::Ref<engine::GameObject> describe_Left, describe_Right;  // the two description boxes beside the card
  bool describe_Left_Bool = true, describe_Right_Bool = false;    // which box the opening uses
  const DictionaryRow* currentSkillsList = nullptr;               // SkillsConfig below id 20000, else BuffConfig
  engine::Ref<engine::Image> card, frame, star;
  engine::Ref<engine::Text> m_name, explain;
  engine::Ref<engine::GameObject> cd;  // the cooldown badge (a canvas group, an image and its text child)
  engine::Ref<engine::GameObject> kizuna1, kizuna2, kizuna3, space1, space2;

  // Fills the view from ID: art, large grade frame, star badge, bonds with their fillers, name and
  // explanation, cooldown badge, and both description boxes' text.
  void CardInitialized();
  // Opens it for `id` with its content hidden until `revealAfter` seconds have passed, using the left
  // description box when `leftBox` (else the right one).
  void Open(int32_t id, float revealAfter, bool leftBox);
  void Update() override;

 private:
  void Reveal();
};

// Builds the big card's objects under `holder` (its first child carries the BigCard) and returns it. The
// holder itself stays as the scene made it (shown and hidden by the shop).
BigCard* BuildBigCard(engine::Transform* holder);

// The BigCard of a holder (on its first child), or null.
BigCard* HolderBigCard(engine::GameObject* holder);

// Closes a holder: every child of the BigCard object is hidden, then the holder, so the next opening shows the
// bare card until its timer runs out.
void ConcealBigCardHolder(engine::GameObject* holder);

}  // namespace game
