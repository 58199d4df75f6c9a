// The end of a match for its last player: the battle list's victory banner, on a room of a host and a guest over
// the loopback in this process, and the shop's countdown once the end window is up; a row's strip of cards.
#include "engine/ui/rect_transform.h"
#include "game/data/game_manager.h"
#include "game/online/battle_list.h"
#include "game/online/online_match.h"
#include "game/online/player.h"
#include "game/online/skill_show.h"
#include "game/scenes/online_rows.h"
#include "game/scenes/ui_factory.h"
#include "support/net_fixture.h"
#include "support/scene_fixture.h"
#include "support/shop_object.h"

namespace game {
namespace {

using engine::GameObject;

class BattleListTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    GameManager::config();  // the tables, read before anyone hosts (see the online player tests)
    RegisterOnlineRowPrefabs();
    recordFactory = &Player::Create;
    host = MakeHost(2, "Hostess");
    guest = Join(*host, 2001, "Guest");
    for (engine::NetworkContext* c : {host.get(), guest.get()}) Local<Player>(*c)->Combat(true);
    ASSERT_TRUE(PumpUntil([&] { return Player::combatPlayers(*host).size() == 2; }));
    match = std::make_unique<OnlineMatch>(*host);
    BattleMatch::SetCurrent(match.get());

    // The shop canvas's part of it: the list, the banner beside it, and the end windows after both.
    GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
    list = GameObject::CreateWith<engine::RectTransform>("BattleList");
    list->transform()->SetParent(canvas->transform());
    GameObject* content = GameObject::CreateWith<engine::RectTransform>("Content");
    content->transform()->SetParent(list->transform());
    banner = GameObject::CreateWith<engine::RectTransform>("VictoryText");
    banner->transform()->SetParent(canvas->transform());
    banner->SetActive(false);
    endWindows = GameObject::CreateWith<engine::RectTransform>("OverGame");
    endWindows->transform()->SetParent(canvas->transform());
    auto* battleList = list->AddComponent<BattleList>();
    battleList->content = content;
    battleList->victoryText = banner;
    Settle(5);
  }
  void TearDown() override {
    BattleMatch::SetCurrent(nullptr);
    NetTest::TearDown();
  }

  float ListHeight() const { return ui::RectOf(list.get())->sizeDelta().y; }
  static int Order(const engine::Ref<GameObject>& object) { return object->transform()->GetSiblingIndex(); }

  std::unique_ptr<engine::NetworkContext> host, guest;
  std::unique_ptr<OnlineMatch> match;
  engine::Ref<GameObject> list, banner, endWindows;
};

TEST_F(BattleListTest, ARowCutsALongNameOnWholeCharactersNeverInsideOne) {
  auto* row = GameObject::CreateWith<engine::RectTransform>("Row")->AddComponent<PlayerShowBattle>();
  row->maxNameLength = 4;
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"Ann", "Ann"},                                        // short: as it is
      {"Anna", "Anna"},                                      // exactly the limit
      {"Annabel", "Anna..."},                                // one byte per character
      {"J\u00fcrgens", "J\u00fcrg..."},                       // a two-byte character inside the kept part
      {"\u52c7\u6562\u7684\u9a91\u58eb", "\u52c7\u6562\u7684\u9a91..."},  // three bytes each
      {"ab\U0001F409\U0001F525x", "ab\U0001F409\U0001F525..."},     // four-byte characters kept whole
  };
  for (const auto& c : cases) EXPECT_EQ(row->TruncateName(c.name), c.shown) << c.name;
}

TEST_F(BattleListTest, ThePanelIsAsTallAsItsRows) {
  constexpr float kEdges = 2 * BattleList::kPadding;
  EXPECT_FLOAT_EQ(ListHeight(), 2 * BattleList::kRowHeight + kEdges);
  Local<Player>(*guest)->Combat(false);
  ASSERT_TRUE(PumpUntil([&] { return ListHeight() == BattleList::kRowHeight + kEdges; }))
      << "one row left: " << ListHeight();
}

TEST_F(BattleListTest, TheLastPlayerInTheMatchSeesTheBannerOverTheEndWindowsUntilTheListCloses) {
  EXPECT_FALSE(banner->activeSelf()) << "two players are still in the match";
  Local<Player>(*guest)->Combat(false);  // the guest is out
  ASSERT_TRUE(PumpUntil([&] { return banner->activeSelf(); }));
  EXPECT_GT(Order(banner), Order(endWindows)) << "drawn after, so over, the end window the match ends with";
  list->SetActive(false);  // the way back to the main screen hides the list
  EXPECT_FALSE(banner->activeSelf()) << "the banner stays out of the menus";
}

// The shop as the game builds it, in a room of one whose match is over: the end window "Game over" is up while the
// layer's preparation countdown still runs.
class MatchEndTest : public testing::ShopObjectTest {
 protected:
  void SetUp() override {
    ShopObjectTest::SetUp();
    GameManager::config();
    ASSERT_TRUE(room.StartHost(2, 0, {1000, "Hostess"}, "127.0.0.1"));
    for (int i = 0; i < 100 && !room.localRecord(); ++i) Step(1);
    local = Player::GetLocalPlayer(room);
    ASSERT_TRUE(local);
    local->Combat(true);
    local->CmdCurrentRound(3);
    for (int i = 0; i < 100 && local->currentRound != 3; ++i) Step(1);
    ASSERT_EQ(local->currentRound, 3);
  }
  engine::NetworkContext room{&Player::Create, engine::testing::TestNetSettings()};
  Player* local = nullptr;
};

TEST_F(MatchEndTest, TheCountdownStopsAndHidesOnceTheEndWindowIsUp) {
  OnlineMatch match(room);
  local->m_Timer = 4;
  shop->overGame_GameOver->SetActive(true);
  shop->preparationTimeText->SetActive(true);
  match.ShopStep(*shop);
  EXPECT_FALSE(shop->preparationTimeText->activeSelf()) << "no countdown over the end window";
  EXPECT_EQ(local->m_Timer, 4) << "nor one that runs on to send cards again";
}


// A battle row's strip of cards: it shows while the pointer rests on the row and goes with a row that goes under
// the pointer (hidden with the list, or removed when its player leaves), but not with another row.
using SkillShowTest = engine::testing::SceneTest;

TEST_F(SkillShowTest, TheStripGoesWithTheRowItShowsButNotWithAnother) {
  GameObject* canvas = ui::MakeCanvas("Canvas");
  const engine::Ref<GameObject> strip =
      ui::MakeNode("SkillShowList", canvas->transform(), ui::Place::Centered({0, 0}, {600, 180}));
  auto row = [&] {
    auto* show = ui::MakeNode("Row", canvas->transform(), ui::Place::Centered({0, 200}, {250, 40}))
                     ->AddComponent<SkillShow>();
    show->skillShowList = strip;
    return show;
  };
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed ? "removed" : "hidden");
    SkillShow* pointed = row();
    SkillShow* other = row();
    Step();
    engine::PointerEventData pointer;
    pointed->OnPointerEnter(pointer);
    ASSERT_TRUE(strip->activeSelf());
    other->gameObject()->SetActive(false);
    Step();
    EXPECT_TRUE(strip->activeSelf()) << "another row went";
    if (removed)
      GameObject::Destroy(pointed->gameObject());
    else
      pointed->gameObject()->SetActive(false);
    Step();
    EXPECT_FALSE(strip->activeSelf()) << "the strip stayed after its row";
  }
}

}  // namespace
}  // namespace game
