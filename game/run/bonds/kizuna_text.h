// The bond tooltip of the shop: opened by a click on a bond mark or a column icon, it grows from 0.8 to full
// size and, 0.2 s after opening, shows the bond's icon, name, the general explanation, the three tier lines
// (the reached tier white, the others grey), the deployed count against the goal and the bond's remark, in a
// frame sized to them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class ShopConfig;

class KizunaText : public engine::Component {
 public:
  static constexpr float kContentDelay = 0.2f;  // seconds after opening before the content shows
  static constexpr float kOpenScale = 0.8f;
  static constexpr float kGrowPerSecond = 3.5f;
  static constexpr float kFramePadding = 130;  // frame height beyond its texts
  static constexpr int32_t kGeneralTextRow = 1;

  engine::Ref<engine::GameObject> shopCanvas;
  engine::Ref<ShopConfig> shopConfig;  // found by its tag when not set
  std::string kizunaName;
  float timer = 0;      // seconds until the content is built
  int32_t num = 0;      // the bond's deployed count
  int32_t nextNum = 0;  // the count shown as the goal
  // The tier counts in reverse row order: num3 holds the row's num1, num1 the row's num3.
  int32_t num1 = 0, num2 = 0, num3 = 0;
  engine::Ref<engine::Image> kizunaIcon;
  engine::Ref<engine::Text> headlineText, generalText;
  engine::Ref<engine::Text> text1, text2, text3;  // tier lines: text3 the row's tier 1, text1 its tier 3
  engine::Ref<engine::Image> textIcon1, textIcon2, textIcon3;
  engine::Ref<engine::Text> needNum;  // "count/goal"
  engine::Ref<engine::RectTransform> frame;
  engine::Ref<engine::Text> additional;

  void Update() override;
  // Builds the content for `kizunaName` from the hero's deployed count.
  void KizunaTextInitialized();
};

}  // namespace game
