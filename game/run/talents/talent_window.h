// The talent window of the shop canvas: seven rows of five talents. Row 1 offers the talents of the run's hero,
// rows 2 to 7 those of the heroes standing as the save slot's boss records of layers 15, 30, ..., 90. A row is
// available once the run has passed its layer; in each row one talent can be chosen, the first choice free and a
// change paid in gold. The chosen talents of every row are the shop's talent list, which the hero's unit takes
// at each skill rebuild.
//
// The window is set up once per program run (the first time it starts or the shop refreshes it): its rows keep
// their heroes, choices and availability across runs, while a run reset empties only the shop's talent list.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class ShopConfig;
class TalentGroup;

class TalentWindow : public engine::Component {
 public:
  static constexpr int32_t kGroups = 7;
  static constexpr int32_t kLayersPerGroup = 15;  // row k opens once the layer is above 15 x (k - 1)
  static constexpr int32_t kTipsGroups = 6;       // the marker looks at rows 1 to 6 only

  engine::Ref<ShopConfig> shopConfig;
  // Row k's scene element at index k - 1 (the scene sets them), and its component (taken at set-up).
  std::array<engine::Ref<engine::GameObject>, kGroups> talentGroup;
  std::array<engine::Ref<TalentGroup>, kGroups> group;
  int32_t layer = 0;  // the preference "Layer" as the last refresh read it
  engine::Ref<engine::GameObject> m_tips;  // tells the player that a talent can be chosen

  bool takesUpdates() const override { return false; }
  void Start() override;

  // The rows' heroes, icons and choices from scratch, then a refresh. Runs once; later calls do nothing.
  void Initialized();
  // Opens the rows the current layer has passed (never closes one), redraws their frames and the marker.
  // Called by the shop at the start of every preparation phase; sets the window up first if it never was.
  void Refresh();
  // The shop's talent list from every row's choice, in row order, then the hero's skill rebuild.
  void SetTalentList();
  void SetTalentGroupProfession();
  void SetTips_New();

  // The layer above which row `row` (1..7) opens.
  static int32_t Threshold(int32_t row) { return kLayersPerGroup * (row - 1); }

 private:
  bool initialized_ = false;
};

}  // namespace game
