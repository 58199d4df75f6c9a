// The shop's transient hint line: `ShowTint` shows the box with its text at full opacity; the box fades out
// over the last 0.8 s of its time and hides when the time is up. A new hint replaces the running one.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class Hint : public engine::Component {
 public:
  static constexpr float kFadeSeconds = 0.8f;
  static constexpr float kFadePerSecond = 1.25f;  // 1 / kFadeSeconds

  engine::Ref<engine::GameObject> m_hintWindow;  // the hint box, carrying a canvas group
  engine::Ref<engine::GameObject> m_Text;        // the hint label
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> text;
  float timer = 0;  // seconds left

  void Start() override;
  void Update() override;
  void ShowTint(const std::string& hintText, float seconds);

 private:
  // Takes the box's canvas group and the label's text when they are not taken yet.
  void TakeParts();
};

}  // namespace game
