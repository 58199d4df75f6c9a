// The damage numbers a unit shows over itself: an evaded hit shows the unit's own evasion text, read when it
// woke, while the damage rules keep the text they read once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/world/world_visual.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "support/battle_scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

class UnitDamageNumbersTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    GameManager::ResetForTests();
    scene = testing::MakeBattleScene();
    engine::GameObject* obj = engine::GameObject::Create("Unit");
    obj->set_tag("enemy");
    unit = obj->AddComponent<StatusInfo>();
    unit->HP = unit->maxHP = unit->maxHP_Base = unit->maxHP_Base_ChangeSize = 100;
    unit->m_Fighting = true;
  }
  void TearDown() override {
    testing::ClearBattleLists();
    GameManager::ResetForTests();
    SceneTest::TearDown();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> labels;
    for (const engine::Transform* t : scene.hpParent->transform()->children())
      if (const auto* visual = t->gameObject()->GetComponent<engine::WorldVisual>();
          visual && t->gameObject()->activeSelf())
        labels.push_back(visual->label);
    return labels;
  }

  testing::BattleScene scene;
  StatusInfo* unit = nullptr;
};

TEST_F(UnitDamageNumbersTest, AnEvadedHitShowsTheUnitsOwnEvasionText) {
  unit->evaText = "Dodged";  // as a unit woken in another display language would hold it
  ASSERT_NE(DamageConfig::StaticTexts().evaText, unit->evaText);
  unit->GetDamage(nullptr, 50, 0, false, 0, "AD", "", false);  // a hit chance of 0 always misses
  EXPECT_EQ(Shown(), std::vector<std::string>{"Dodged"});
  EXPECT_EQ(unit->HP, 100);

  DamageConfig::DamageText(*unit, 0, "eva");  // the damage rules' own evasion number
  EXPECT_EQ(Shown().back(), DamageConfig::StaticTexts().evaText);
}

}  // namespace
}  // namespace game
