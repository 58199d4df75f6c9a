// Cost of the shop screen's UI with every slot filled (6 offers, a full deployed row, a full bench, the bond
// column), as the bot leaves it in the shop of layer 3 of a normal run at 1920x1080:
//  - BM_ShopUiFrame: one frame of the UI: the canvas's layout pass and the rows' layouts, a raycast under the
//    pointer (over a deployed card) and the draw list;
//  - BM_ShopUiLanguageSwitch: a switch of the display language (every live text re-texted and laid out at once)
//    and the frame after it, alternating English and Russian;
//  - BM_ShopBuyAndSell: an offer of a family the hero holds none of bought onto the bench and sold again (each
//    rebuilds the hero from the rows), the emptied offer slot filled again;
//  - BM_ShopRefreshOffers: a paid refresh of the six offers for a hero that meets no finished family again.
// Counters: the number of offers, deployed and bench cards, and the draw commands of one frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"
#include "game/data/language.h"
#include "game/run/bot/autoplay.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/head_card.h"
#include "game/run/cards/shop_card.h"
#include "game/run/shop_actions.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"
#include "game/scenes/scenes.h"
#include "game/scenes/shop_canvas.h"
#include "game/scenes/startup_scenes.h"
#include "game/scenes/ui_factory.h"

namespace {

using engine::GameObject;

// The whole game booted headless, the bot thinking for ever in a full shop.
class FullShop {
 public:
  FullShop() {
    bench::UseThrowawayDataFolder();
    engine::Runtime::Reset();
    engine::Debug::SetConsoleEnabled(false);
    engine::Screen::SetSize(1920, 1080);
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::SetBackgroundLoadSeconds(0);
    game::RegisterScenes();
    engine::Random::InitState(1);
    game::AutoplaySetup setup;
    setup.hero = "knight";
    setup.botGold = 100;
    setup.printLines = false;
    game::Autoplay* bot = game::Autoplay::Create(setup);
    engine::SceneManager::LoadScene(game::kSplashScene);
    for (int frame = 0; frame < 200000 && !Ready(); ++frame) engine::Runtime::Get().Step(1.0 / 60.0);
    bot->setup.thinkSeconds = 1e9f;
    shop_ = Shop();
    if (shop_) Fill(*shop_);
    for (int frame = 0; frame < 30; ++frame) engine::Runtime::Get().Step(1.0 / 60.0);
    canvas_ = shop_ ? shop_->GetComponent<engine::Canvas>() : nullptr;
    if (shop_) rows_ = shop_->gameObject()->GetComponentsInChildren<game::RowLayout>();
  }
  ~FullShop() {
    engine::Runtime::Reset();
    engine::SceneManager::ClearRegistry();
    engine::Debug::SetConsoleEnabled(true);
    engine::Screen::SetSize(1280, 720);
  }
  FullShop(const FullShop&) = delete;
  FullShop& operator=(const FullShop&) = delete;

  bool ok() const { return canvas_ != nullptr; }
  game::ShopConfig& shop() const { return *shop_; }

  // Layout, raycast and draw list: what the UI costs a frame.
  size_t Frame(engine::DrawList& out) const {
    canvas_->LateUpdate();
    for (game::RowLayout* row : rows_) row->LateUpdate();
    benchmark::DoNotOptimize(engine::EventSystem::RaycastAll(pointer_));
    out.Clear();
    canvas_->Draw(out, engine::Screen::size());
    return out.commands.size();
  }
  // A family of the lowest tier that the hero holds no card of, so that a purchase of it merges nothing.
  int32_t UnheldOffer() const {
    const std::vector<int32_t>& held = shop_->OwnCardsList;
    for (int32_t id : shop_->shopCardPool.front())
      if (std::none_of(held.begin(), held.end(), [id](int32_t own) { return own / 10 == id / 10; })) return id;
    return 0;
  }
  void PointAtFirstDeployedCard() {
    const std::vector<GameObject*> deployed = game::ShopConfig::Slots(shop_->myCards);
    if (deployed.empty()) return;
    const engine::RectF r = game::ui::RectOf(deployed.front())->GetScreenRect();
    pointer_ = {r.x + r.w / 2, r.y + r.h / 2};
  }
  void Count(benchmark::State& state, size_t commands) const {
    state.counters["offers"] = static_cast<double>(game::ShopConfig::Slots(shop_->shopCards).size());
    state.counters["deployed"] = static_cast<double>(game::ShopConfig::Slots(shop_->myCards).size());
    state.counters["bench"] = static_cast<double>(game::ShopConfig::Slots(shop_->headCards).size());
    state.counters["draw_commands"] = static_cast<double>(commands);
  }

 private:
  static game::ShopConfig* Shop() {
    GameObject* go = GameObject::FindWithTag("shopConfig");
    return go ? go->GetComponent<game::ShopConfig>() : nullptr;
  }
  // The shop of layer 3 is open with its row full.
  static bool Ready() {
    const game::ShopConfig* shop = Shop();
    GameObject* camera = GameObject::FindWithTag("MainCamera");
    const game::MapConfig* map = camera ? camera->GetComponent<game::MapConfig>() : nullptr;
    return shop && map && map->m_Layer >= 3 && shop->shop->activeSelf() &&
           static_cast<int32_t>(game::ShopConfig::Slots(shop->myCards).size()) >= shop->myCardNum;
  }
  // Every offer the level gives, and the bench topped up with copies of the deployed cards.
  static void Fill(game::ShopConfig& shop) {
    shop.RefreshShopCard();
    const std::vector<int32_t> deployed = shop.DeployedCards();
    for (size_t i = game::ShopConfig::Slots(shop.headCards).size();
         i < static_cast<size_t>(game::ShopConfig::kBenchSize) && !deployed.empty(); ++i) {
      GameObject* slot = game::ShopConfig::TakeSlot("HeadCard", shop.headCards);
      if (!slot) return;
      auto* card = game::SlotWidget<game::HeadCard>(slot);
      card->ID = deployed[i % deployed.size()];
      card->CardInitialized(0);
    }
  }

  game::ShopConfig* shop_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
  std::vector<game::RowLayout*> rows_;
  engine::Vector2 pointer_;
};

void BM_ShopUiFrame(benchmark::State& state) {
  FullShop scene;
  if (!scene.ok()) return state.SkipWithError("the bot did not fill a shop");
  scene.PointAtFirstDeployedCard();
  engine::DrawList frame;
  size_t commands = scene.Frame(frame);
  for (auto _ : state) commands = scene.Frame(frame);
  scene.Count(state, commands);
}
BENCHMARK(BM_ShopUiFrame)->Unit(benchmark::kMicrosecond);

void BM_ShopUiLanguageSwitch(benchmark::State& state) {
  FullShop scene;
  if (!scene.ok()) return state.SkipWithError("the bot did not fill a shop");
  scene.PointAtFirstDeployedCard();
  engine::DrawList frame;
  size_t commands = scene.Frame(frame);
  bool russian = false;
  for (auto _ : state) {
    russian = !russian;
    game::Language::ChangeLanguage(russian ? "russian" : "english");
    commands = scene.Frame(frame);
  }
  game::Language::ChangeLanguage("english");
  scene.Count(state, commands);
}
BENCHMARK(BM_ShopUiLanguageSwitch)->Unit(benchmark::kMicrosecond);

void BM_ShopBuyAndSell(benchmark::State& state) {
  FullShop scene;
  if (!scene.ok()) return state.SkipWithError("the bot did not fill a shop");
  game::ShopConfig& shop = scene.shop();
  const int32_t id = scene.UnheldOffer();
  if (id == 0) return state.SkipWithError("the hero holds a card of every family of the lowest tier");
  // Room on the bench for the purchase.
  game::ShopActions::Sell(shop, game::ShopConfig::Slots(shop.headCards).back());
  for (auto _ : state) {
    shop.timer = 0;
    shop.myGold = 100;
    GameObject* offer = game::ShopConfig::Slots(shop.shopCards).front();
    game::SlotWidget<game::ShopCard>(offer)->ID = id;
    if (game::ShopActions::BuyToBench(shop, offer) != game::ShopActionResult::Done)
      return state.SkipWithError("the purchase was refused");
    shop.timer = 0;
    game::ShopActions::Sell(shop, game::ShopConfig::Slots(shop.headCards).back());
    shop.RefreshShopCard();  // the emptied offer slot
  }
}
BENCHMARK(BM_ShopBuyAndSell)->Unit(benchmark::kMicrosecond);

void BM_ShopRefreshOffers(benchmark::State& state) {
  FullShop scene;
  if (!scene.ok()) return state.SkipWithError("the bot did not fill a shop");
  game::ShopConfig& shop = scene.shop();
  if (shop.status) shop.status->refreshOwnCard = 0;
  for (auto _ : state) {
    shop.timer = 0;
    shop.myGold = 100;
    shop.RefreshShop();
    benchmark::DoNotOptimize(shop.shopCardPool_NotLv3.size());
  }
}
BENCHMARK(BM_ShopRefreshOffers)->Unit(benchmark::kMicrosecond);

}  // namespace
