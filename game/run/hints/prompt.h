// A tooltip box placed beside the element under the pointer (`Prompt`), and its hover trigger (`Prompt_Use`),
// which shows a localised text or, with `attribute`, the hero's attack, defence and health above it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"

namespace game {

class StatusInfo;

// The Prompt's first child is the tooltip box; the box's first child carries the tooltip's text.
class Prompt : public engine::Component {
 public:
  // Shows the box with `text`, the Prompt moved to `anchor` + right x r x f / s + up x u x f / s, where f is
  // `scaleFactor` and s the Prompt's own horizontal scale.
  void ShowPrompt(const std::string& text, engine::Vector3 anchor, float scaleFactor, float right, float up);
  void ConcealPrompt();
};

class Prompt_Use : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  static constexpr int32_t kAttackRow = 138, kDefenceRow = 139, kHealthRow = 140;

  engine::Ref<engine::GameObject> prompt;  // carries the Prompt
  int32_t languageID = 0;                  // Language row of the text
  float v3_right = 0, v3_up = 0;           // offsets of the box from this trigger
  bool attribute = false;                  // show the hero's values above the text

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
};

// The text of a hover trigger with `attribute`: the hero's attack, defence and health (the health divided by
// the online health factor, fraction cut off), a blank line, then `text`.
std::string HeroAttributeText(const StatusInfo& hero, const std::string& text);

}  // namespace game
