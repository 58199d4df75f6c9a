// The hero list of the start screen: one SelectCharacter_Button per hero under the SelectCharacter list, in
// list order. The list unlocks heroes by the slot's progress, shows boss heroes in their boss form, selects the
// first playable hero and writes the start screen's two hero fields: `playerName` (the hero a run starts with)
// and `selectPlayerName` (the hero looked at); the start screen starts a run only while they are equal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Language;
class PlayerPrefEx;
class SaveManager;
class SelectCharacter_Button;
class StartInterface;

class SelectCharacter : public engine::Component {
 public:
  // The start button's face: red while the selection can be started, white while it cannot.
  static constexpr engine::Color kStartable{1, 70.0f / 255, 61.0f / 255, 1};
  static constexpr engine::Color kNotStartable{1, 1, 1, 1};

  engine::Ref<StartInterface> startInterface;
  engine::Ref<Language> nameText;  // the hero name label
  engine::Ref<engine::Image> button_Play_Foreground;
  int32_t playerNum = 0;  // unlocked heroes
  engine::Ref<PlayerPrefEx> playerPrefEx;
  engine::Ref<engine::GameObject> player;  // the showcase model shown

  // Rebuilds the list for the current mode and slot and selects the first playable unlocked hero.
  void Initialized();
  void ConcealSelectedImage();
  // The hero buttons among the list's children, in list order.
  std::vector<SelectCharacter_Button*> Buttons() const;
};

class SelectCharacter_Button : public engine::Component {
 public:
  std::string playerName;  // a Talent row key
  int32_t nameNum = 0;     // Language row of the hero's display name
  engine::Ref<engine::GameObject> go_lock;
  bool m_lock = false;
  engine::Ref<SelectCharacter> selectCharacter;
  engine::Ref<engine::Transform> playerPoint;  // where the showcase model stands
  engine::Ref<engine::GameObject> selectedImage;
  engine::Ref<engine::Image> avatar;
  int32_t becomeDragon = 0;  // 1: a boss hero
  engine::Ref<PlayerPrefEx> playerPrefEx;
  engine::Ref<SaveManager> saveManager;
  int32_t level = 0;  // fast-mode difficulty badge, 0 = none
  engine::Ref<engine::GameObject> level_Image;  // its image shows "Arts/UI_New/<level>", its child text the level
  engine::Ref<engine::GameObject> level5_BG;

  void Initialized();
  // Puts this hero's showcase model on its point, tints the start button and selects this button.
  void ShowCharacter();
  void OnClick();
  bool IsBossHero() const { return becomeDragon == 1; }
};

// The showcase model of a hero: the "Models/Player/<hero>_show" template ("_show_1" for the boss form) when one
// is registered, else the hero's icon standing upright.
engine::GameObject* MakeShowcaseModel(const std::string& hero, bool bossForm);

}  // namespace game
