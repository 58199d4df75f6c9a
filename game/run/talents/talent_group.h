// One row of the talent window: the five talents of one hero, at most one of them chosen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class TalenIcon;

class TalentGroup : public engine::Component {
 public:
  static constexpr int32_t kTalents = 5;

  int32_t useTalentID = 0;  // the chosen talent; 0 for none
  std::string profession;   // the hero whose talents the row offers (a Talent row key)
  bool unlock = false;      // the row has a hero
  bool activation = false;  // the row is available at the current layer
  bool isEnabled = false;   // a talent of the row has been chosen
  engine::Ref<engine::Image> talentLevel;  // the row's frame
  std::array<engine::Ref<engine::GameObject>, kTalents> talent;  // the five places, talent1..talent5
  std::array<engine::Ref<TalenIcon>, kTalents> talenIcon;        // their components, taken at set-up
  // What the row shows of itself besides its talents: its hero's portrait and a line saying when it opens.
  engine::Ref<engine::Image> heroImage;
  engine::Ref<engine::Text> caption;
  int32_t number = 1;  // the row's place in the window, 1..7

  bool takesUpdates() const override { return false; }

  // No choice; the icons' ids from the hero's Talent row, then each icon set up.
  void Initialized();
  void SetTalentIconID();
  // The frame and caption for the row's availability.
  void Refresh();
  // `ID` becomes the row's choice and `icon` its chosen look; the window rebuilds the shop's talent list.
  void ChooseTalent(int32_t ID, TalenIcon& icon);
};

}  // namespace game
