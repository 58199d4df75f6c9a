// The shop object as the game builds it (its canvas, rows, windows and the controller), on a fresh runtime with
// the scene's pools and an event system, shown as a run start shows it: the scene the card widgets are handled
// in by pointer. The scene-change fade is open, as after a layer's start.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "game/data/game_manager.h"
#include "game/run/shop_config.h"
#include "game/scenes/shop_canvas.h"
#include "support/battle_scene.h"
#include "support/scene_fixture.h"

namespace game::testing {

class ShopObjectTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::PlayerPrefs::DeleteAll();
    engine::Random::InitState(5);
    engine::Time::set_timeScale(1);
    ClearBattleLists();
    GameManager::config().startFighting = false;
    MakeBattleScene();
    shop = BuildShopObject()->GetComponent<ShopConfig>();
    // The one that takes the pointer: the shop object's own, else one of the scene's, as every scene has.
    events = engine::EventSystem::current();
    if (!events) events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Step(2);  // the run reset of the controller's start
    auto* group = shop->GetComponent<engine::CanvasGroup>();
    group->alpha = 1;
    group->interactable = group->blocksRaycasts = true;
    shop->ShowShop();
    if (engine::GameObject* fade = engine::GameObject::FindWithTag("switchoverImage"))
      fade->GetComponent<engine::CanvasGroup>()->alpha = 0;
  }
  void TearDown() override {
    ClearBattleLists();
    SceneTest::TearDown();
  }

  ShopConfig* shop = nullptr;
  engine::EventSystem* events = nullptr;
};

}  // namespace game::testing
