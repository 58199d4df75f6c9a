// One entry of the bond column beside the deployed row: a bond with at least one deployed card, in one of two
// looks. Reached (a tier applies): the bond's icon, the deployed count, the name and the tier counts with the
// reached one white. Not reached: the dimmed icon, the name and "count / goal". A click opens the bond tooltip.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class ShopConfig;

class KizunaIcon : public engine::Component,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler,
                   public engine::IPointerClickHandler {
 public:
  static constexpr float kReachedPadding = 140;  // background width beyond the wider text
  static constexpr float kNotReachedPadding = 100;

  engine::Ref<ShopConfig> shopConfig;  // found by its tag when not set
  std::string kizunaName;
  bool m_bool = false;  // a tier is reached
  // The tier counts in reverse row order: num1 is the row's num3, num3 the row's num1 (0 for a missing tier).
  int32_t num1 = 0, num2 = 0, num3 = 0;
  int32_t m_Num = 0;    // count of the reached tier
  int32_t needNum = 0;  // the goal of the not-reached look
  // The reached look.
  engine::Ref<engine::GameObject> myKizuna;
  engine::Ref<engine::Image> my_Icon;
  engine::Ref<engine::Text> my_NumText, my_NameText, my_Num1, my_Num2, my_Num3;
  engine::Ref<engine::RectTransform> my_NeedNum;  // the box holding the three tier counts
  engine::Ref<engine::RectTransform> my_Image;    // the background
  // The not-reached look.
  engine::Ref<engine::GameObject> notKizuna;
  engine::Ref<engine::Image> not_Icon;
  engine::Ref<engine::Text> not_NameText, not_NeedNum;
  engine::Ref<engine::RectTransform> not_Image;

  // Shows bond `name` with `num` deployed cards; a reached bond moves to the first place among its siblings.
  void KizunaIconInitialized(const std::string& name, int32_t num);

  void OnPointerEnter(engine::PointerEventData&) override {}
  void OnPointerExit(engine::PointerEventData&) override {}
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace game
