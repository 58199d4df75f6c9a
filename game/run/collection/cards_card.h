// A tile of the card collection window: a card drawn on its large face at the highest grade met, blacked out
// when never met, dimmed with a ban mark when banned. Hovering a met card shows its description beside it; a
// click on a met card toggles its ban (while the ban list has room).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CardsWindow;
class DictionaryRow;

class Cards_card : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  static constexpr float kBannedAlpha = 0.3f;
  // The description bubble hangs level with the tile's top, this far beside it: on its right when the tile's slot
  // stands left of x = kLeftOfPageBelow on the page, else on its left, so it stays inside the window.
  static constexpr float kLeftOfPageBelow = 100;
  static constexpr float kBubbleGap = 15;
  static constexpr int kBubbleAncestor = 4;  // the bubble is moved under this ancestor, over the other tiles

  int32_t tagID = 0;  // the card family
  int32_t ID = 0;
  const DictionaryRow* currentSkillsList = nullptr;  // the row of the grade shown
  engine::Ref<engine::GameObject> cards_Window;
  engine::Ref<CardsWindow> cardsWindow;
  bool usable = true;                           // not banned
  bool show = false;                            // met before
  engine::Ref<engine::CanvasGroup> card_Alpha;  // the drawn content
  engine::Ref<engine::GameObject> card_Lock, card_Black;
  engine::Ref<engine::GameObject> kizuna1, kizuna2, kizuna3, space1, space2;
  engine::Ref<engine::GameObject> describe;  // the description bubble while shown
  engine::Prefab describe_Obj;
  std::string describe_Str;
  engine::Ref<engine::GameObject> prompt;  // the hover frame

  Cards_card();
  // Draws the card of `id` at the grade met; with `m_describe` an open description bubble closes.
  void CardInitialized(int32_t id, bool m_describe);
  // The ban toggle.
  void OnClick();
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;
  void OnDisable() override { CloseDescribe(); }

 private:
  CardsWindow* Window();
  void CloseDescribe();
};

}  // namespace game
