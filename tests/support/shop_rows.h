// A shop object with its three card rows, the reward window and the labels the card code writes, on a fresh
// runtime with the scene's pools: the smallest scene the card gain and the shop actions work in. Cards are put
// into the rows the way the shop puts them (a slot from the row's pool, its widget given the id); a held card
// is also in OwnCardsList, as after its gain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/text.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/head_card.h"
#include "game/run/cards/my_card.h"
#include "game/run/cards/shop_card.h"
#include "game/run/hints/hint.h"
#include "game/run/shop_config.h"
#include "support/battle_scene.h"
#include "support/scene_fixture.h"

namespace game::testing {

// The card ids of a row, first slot first.
inline std::vector<int32_t> RowIds(const engine::Ref<engine::GameObject>& row) {
  std::vector<int32_t> ids;
  for (engine::GameObject* slot : ShopConfig::Slots(row)) ids.push_back(ShopConfig::SlotCardId(slot));
  return ids;
}

class ShopRowsTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::PlayerPrefs::DeleteAll();
    engine::Random::InitState(11);
    engine::Time::set_timeScale(1);
    ClearBattleLists();
    GameManager::config().startFighting = false;
    scene_ = MakeBattleScene();
    engine::GameObject* shopObject = engine::GameObject::Create("Shop");
    shopObject->set_tag("shopConfig");
    shop = shopObject->AddComponent<ShopConfig>();
    Step();  // the controller starts: what it sets up at a run start is replaced below
    for (auto* row : {&shop->shopCards, &shop->myCards, &shop->headCards, &shop->threeEven_Window})
      *row = engine::GameObject::Create("Row", shopObject->transform());
    for (int i = 0; i < 4; ++i) engine::GameObject::Create("Choice", shop->threeEven_Window->transform());
    shop->threeEven_Window->SetActive(false);
    shop->playerImage_Level = Label("Level");
    shop->hint = Label("Hint")->gameObject();
    auto* hint = shop->hint->AddComponent<Hint>();
    hint->m_hintWindow = hint->m_Text = shop->hint;
    shop->hint->SetActive(false);
    shop->player = nullptr;
    shop->OwnCardsList.clear();
    shop->talentList.clear();
    shop->timer = 0;
    shop->myGold = 10;
    shop->shopLevel = 1;
    shop->myCardNum = 5;
    shop->m_TimeScale = 1;
  }
  void TearDown() override {
    ClearBattleLists();
    GameManager::config().startFighting = false;
    engine::Time::set_timeScale(1);
    SceneTest::TearDown();
  }

  engine::Text* Label(const std::string& name) {
    return engine::GameObject::Create(name, shop->transform())->AddComponent<engine::Text>();
  }

  engine::GameObject* Offer(int32_t id) {
    engine::GameObject* slot = ShopConfig::TakeSlot("ShopCard", shop->shopCards);
    SlotWidget<ShopCard>(slot)->ID = id;
    return slot;
  }
  // A bench card as its gain finds it: placed, not yet held.
  engine::GameObject* PutOnBench(int32_t id, int32_t threeEven = 0) {
    engine::GameObject* slot = ShopConfig::TakeSlot("HeadCard", shop->headCards);
    auto* card = SlotWidget<HeadCard>(slot);
    card->ID = id;
    card->threeEven_ID = threeEven;
    return slot;
  }
  engine::GameObject* OnBench(int32_t id, int32_t threeEven = 0) {
    shop->OwnCardsList.push_back(id);
    return PutOnBench(id, threeEven);
  }
  engine::GameObject* Deployed(int32_t id) {
    engine::GameObject* slot = ShopConfig::TakeSlot("MyCard", shop->myCards);
    SlotWidget<MyCard>(slot)->ID = id;
    shop->OwnCardsList.push_back(id);
    return slot;
  }
  // The first slot of a row.
  static engine::GameObject* Slot(const engine::Ref<engine::GameObject>& row) { return ShopConfig::Slots(row).at(0); }
  static std::vector<int32_t> Ids(const engine::Ref<engine::GameObject>& row) { return RowIds(row); }

  // A hero of NpcConfig row `id` as the shop's player, on the friend side.
  StatusInfo& Hero(int32_t id) {
    engine::GameObject* unit = scene_.pools->GetGameObject("Npc", engine::Vector3(), engine::Quaternion::identity());
    auto* record = unit->GetComponent<StatusInfo>();
    record->NpcInitialized(id, "friend", "star", 1, nullptr);
    shop->player = unit;
    return *record;
  }

  ShopConfig* shop = nullptr;

 private:
  BattleScene scene_;
};

}  // namespace game::testing
