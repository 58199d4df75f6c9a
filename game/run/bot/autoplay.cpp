/*
 * Drives a whole run without a person at the controls. `Create` puts the component on its own
 * object, and `Update` steps it through an outer phase: booting, the room when the run is a match,
 * playing, over. While playing, `Play` steps an inner layer state from shop to fight to decision
 * and starts again when a new map driver is found, unless the player is out of the match and only
 * watches. `Decide` stores a layer's result in `report_`; `Finish` completes the report, prints it
 * and sets the flag that `LastRunFailed` reads.
 */
#include "game/run/bot/autoplay.h"

#include <chrono>
#include <iostream>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/data/dont_destory.h"
#include "game/data/game_manager.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_manager.h"
#include "game/meta/start_interface.h"
#include "game/meta/tutorial_progress_manager.h"
#include "game/online/battle_list.h"
#include "game/run/generate_npc.h"
#include "game/run/map_config.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"
#include "game/scenes/startup_scenes.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::GameObject;

// Kept outside the component so that the result can be asked for without one. `Create` clears it
// and `Finish` sets it from `stalled`; a defeat is a normal end and leaves it false.
bool g_lastRunFailed = false;

// The speed factor the bot fights at, as a player who wants the run over soon picks it.
constexpr int32_t kBotTimeScale = 4;
// In a match the bot waits on the other players, whose frames run at their own pace: the stall is judged in real
// seconds, longer than the room's timeout for a silent player.
constexpr double kOnlineStallSeconds = 120;
// The last layer of mode "fast" (the run driver's fastMode_Boss).
constexpr int32_t kFastLastLayer = 30;

// Seconds on a monotonic clock with an arbitrary start, so only the difference of two readings
// means something. Changes to the system's time of day do not affect it.
double WallNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// A window that is switched on under a hidden parent does not count as shown.
bool Shown(const engine::Ref<GameObject>& window) { return window && window->activeInHierarchy(); }

// The battle list's victory banner: the local player is the last one in the match.
bool VictoryShown(const ShopConfig& shop) {
  const auto* list = shop.BattleList ? shop.BattleList->GetComponent<BattleList>() : nullptr;
  return list && Shown(list->victoryText);
}

ShopConfig* FindShop() {
  GameObject* shopObject = GameObject::FindWithTag("shopConfig");
  return shopObject ? shopObject->GetComponent<ShopConfig>() : nullptr;
}

MapConfig* FindMap() {
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  return camera ? camera->GetComponent<MapConfig>() : nullptr;
}

// The search includes inactive objects, so a start screen that is currently hidden is found as
// well.
StartInterface* FindStartScreen() {
  for (GameObject* root : engine::SceneManager::GetActiveScene().rootObjects())
    if (auto* screen = root->GetComponentInChildren<StartInterface>(true)) return screen;
  return nullptr;
}

// Rounds to one decimal by adding a half before the cast cuts off the rest: 12.36 becomes 124.1,
// then 124, then 12.4. This holds for durations of zero or more.
std::string Seconds(double seconds) {
  return engine::numbers::FormatDouble(static_cast<double>(static_cast<int64_t>(seconds * 10 + 0.5)) / 10) + " s";
}

std::string CardList(const std::vector<int32_t>& cards) {
  if (cards.empty()) return "none";
  std::string text;
  for (int32_t id : cards) text += (text.empty() ? "" : " ") + engine::numbers::FormatInt(id);
  return text;
}

// What the run left on the save slot and in the character progress file.
std::vector<std::pair<std::string, std::string>> Records(const ShopConfig& shop, const std::string& hero) {
  // A key is listed only if the slot holds a value for it, so an absent record is left out instead
  // of appearing empty.
  std::vector<std::pair<std::string, std::string>> records;
  if (const PlayerPrefEx* slot = shop.playerPrefEx.get()) {
    for (int32_t layer : MapConfig::kBossLayers)
      if (auto value = slot->GetString(pref_keys::BossPlayerKey(layer)))
        records.emplace_back(pref_keys::BossPlayerKey(layer), *value);
    for (std::string_view key : {pref_keys::kMaxLayer.name, pref_keys::kGameOver.name})
      if (auto value = slot->GetString(std::string(key))) records.emplace_back(std::string(key), *value);
  }
  if (const auto* progress = shop.gameObject()->GetComponent<SaveManager>(); progress && progress->characterProgress)
    for (const auto& [name, difficulty] : *progress->characterProgress)
      if (name == hero) records.emplace_back("character progress " + name, engine::numbers::FormatInt(difficulty));
  // The first tutorial flag: set once the tutorial's last layer is won.
  if (const auto* tutorial = shop.gameObject()->GetComponent<TutorialProgressManager>();
      tutorial && hero == pref_keys::kModeTutorial)
    records.emplace_back("tutorial flag 0", tutorial->GetBool(0) ? "true" : "false");
  return records;
}

}  // namespace

// `setup` is filled in after the component has been added, so code that runs during the adding
// cannot rely on it.
Autoplay* Autoplay::Create(AutoplaySetup setup) {
  GameObject* go = GameObject::Create("Autoplay");
  go->AddComponent<DontDestory>();
  auto* bot = go->AddComponent<Autoplay>();
  bot->setup = std::move(setup);
  g_lastRunFailed = false;
  return bot;
}

bool Autoplay::LastRunFailed() { return g_lastRunFailed; }

// 0 stands for a mode without a last layer; `OfLast` then prints no "of N" part.
int32_t Autoplay::LastLayerOf(const std::string& mode) {
  if (mode == pref_keys::kModeBattle) return 0;
  if (mode == pref_keys::kModeTutorial) return MapConfig::kTutorialLastLayer;
  if (mode == pref_keys::kModeFast) return kFastLastLayer;
  return MapConfig::kNormalLastLayer;
}

void Autoplay::Update() {
  if (phase_ == Phase::Over) return;
  // The shop object lives for the whole program run; it is looked up again only if it is gone.
  if (!shop_) shop_ = FindShop();
  ShopConfig* shop = shop_.get();
  // Nothing happens until both the shop object and the main screen scene are there. A run outside
  // a match then starts at once, while a match opens its room first and ends as failed if that
  // does not work.
  if (phase_ == Phase::Booting) {
    if (!shop || engine::SceneManager::GetActiveScene().name() != kMainScreenScene) return;
    if (!Online()) return StartRun();
    std::string error;
    if (!room_.Open(*setup.online, error)) return Finish(error, true);
    phase_ = Phase::Room;
    return;
  }
  if (phase_ == Phase::Room) return StepRoom();
  // `Finish` chooses this phase for a match that should quit the program. The room is asked each
  // frame whether it may be left, and it is left before the program quits.
  if (phase_ == Phase::Closing) {
    if (room_.MayQuit()) {
      room_.Leave();
      phase_ = Phase::Over;
      engine::Application::Quit();
    }
    return;
  }
  if (!shop) return Finish("the shop object is gone", true);
  Play(*shop);
}

// The clock for judging stalls: real seconds in a match, game time otherwise. `lastProgress_` must
// be set from here too, since readings of the two clocks cannot be subtracted from each other.
double Autoplay::ProgressNow() const { return Online() ? WallNow() : engine::Time::timeAsDouble(); }

// An error is handled before the start signal, so a step that reports both ends the run instead of
// starting it.
void Autoplay::StepRoom() {
  std::string error;
  const bool begins = room_.Step(error);
  if (!error.empty()) return Finish(error, true);
  if (!begins) return;
  Print("the match begins");
  StartRun();
}

// The order counts: mode and difficulty are stored before the start screen is initialized, and the
// slot values are written after `Initialized` but before `StartGame`, so that they are in place
// when the game starts. Without a start screen in the scene, one is created.
void Autoplay::StartRun() {
  engine::PlayerPrefs::SetString(pref_keys::kMode, setup.mode);
  engine::PlayerPrefs::SetInt(pref_keys::kDifficultyLevel, setup.difficulty);
  StartInterface* screen = FindStartScreen();
  if (!screen) screen = GameObject::Create("StartInterface")->AddComponent<StartInterface>();
  screen->playerName = screen->selectPlayerName = AutoplayHero(setup);
  screen->Initialized();
  if (ShopConfig* shop = FindShop(); shop && shop->playerPrefEx)
    for (const auto& [key, value] : setup.slotValues) shop->playerPrefEx->SetString(key, value);
  screen->StartGame();
  phase_ = Phase::Playing;
  runStart_ = engine::Time::timeAsDouble();
  // The stall check in `Play` measures from here, so the time spent booting or waiting in the room
  // does not count against the first layer.
  lastProgress_ = ProgressNow();
  layerWallStart_ = WallNow();
}

void Autoplay::Play(ShopConfig& shop) {
  // A bot action, an opened shop and a decided layer all move `lastProgress_`, so only a run in
  // which none of these happens for the whole limit is ended. In watch mode there is no limit, as
  // a person may take any time.
  const double sinceProgress = ProgressNow() - lastProgress_;
  if (!setup.watchOnly && sinceProgress > (Online() ? kOnlineStallSeconds : setup.stallSeconds))
    return Finish("stalled: no shop opened for " + Seconds(sinceProgress) + (Online() ? " of real" : " of game") +
                      " time after layer " +
                      engine::numbers::FormatInt(report_.lastLayer),
                  true);
  // Each layer is a new map scene, and the last one's driver is gone with it: a driver found again is a new layer,
  // or the same layer after a revive.
  if (Online() && !room_.Connected())
    return Finish("the room was lost after layer " + engine::numbers::FormatInt(report_.lastLayer), true);
  // Tested before the layer state, so a victory ends the run whatever the layer was doing.
  if (Online() && VictoryShown(shop))
    return Finish("won the match after layer " + engine::numbers::FormatInt(report_.lastLayer));
  MapConfig* map = map_.get();
  if (!map && (map = FindMap())) {
    map_ = map;
    if (layerState_ == LayerState::Spectating)
      lastProgress_ = ProgressNow();  // a watched layer: no shop opens
    else
      layerState_ = LayerState::WaitingForShop;
  }
  switch (layerState_) {
    case LayerState::WaitingForShop:
      // The shop counts as open once the map driver exists, the shop window is active and the
      // fight flag is off. A flag that is still on holds the bot back.
      if (map && shop.shop && shop.shop->activeSelf() && !GameManager::config().startFighting) OpenShop(shop, *map);
      break;
    case LayerState::Shopping:
      setup.watchOnly ? WatchShop(shop) : PlayShop(shop);
      break;
    // Only a match comes through this state: the bot has finished or the countdown cut it short,
    // and the fight flag is awaited.
    case LayerState::WaitingForFight:
      if (GameManager::config().startFighting) FightStarted(shop);
      AnswerMatchWindows(shop);
      break;
    case LayerState::Spectating:
      AnswerMatchWindows(shop);
      break;
    case LayerState::Fighting:
      if (map && map->overGame_Bool) Decide(*map);
      break;
    case LayerState::Decided:
      // In watch mode the windows are left to the person watching; the next map driver found moves
      // the state on.
      if (!setup.watchOnly) AnswerEndWindows(shop);
      break;
  }
}

// The extra gold is added before the layer's record is made, so the record includes it: 10 gold
// and a `botGold` of 5 are reported as 15. A layer repeated after a revive passes here again, with
// a new record and the extra gold once more.
void Autoplay::OpenShop(ShopConfig& shop, const MapConfig& map) {
  if (setup.botGold > 0) {
    shop.myGold += setup.botGold;
    shop.SetGoldBar();
  }
  current_ = AutoplayLayer{};
  current_.layer = map.m_Layer;
  current_.gold = shop.myGold;
  lastProgress_ = ProgressNow();
  bot_.Open();
  nextActionAt_ = engine::Time::timeAsDouble() + setup.thinkSeconds;
  shopLinePrinted_ = false;
  layerState_ = LayerState::Shopping;
}

void Autoplay::PlayShop(ShopConfig& shop) {
  // In a match the countdown sends the cards, whether the bot is done or not.
  if (Online() && (Shown(shop.ReadyText) || GameManager::config().startFighting)) {
    layerState_ = LayerState::WaitingForFight;
    return;
  }
  const double now = engine::Time::timeAsDouble();
  // Spaces the bot's actions by `thinkSeconds` of game time; `OpenShop` sets the first one, so the
  // bot also pauses before its opening move.
  if (now < nextActionAt_) return;
  switch (bot_.Next(shop)) {
    case ShopBot::Step::Acted:
      // A long think is not a stall.
      lastProgress_ = ProgressNow();
      nextActionAt_ = now + setup.thinkSeconds;
      break;
    // Neither the progress mark nor the action time moves, so the bot is asked again on the next
    // frame, and a wait without end runs into the stall limit.
    case ShopBot::Step::Waiting:
      break;
    case ShopBot::Step::Done:
      StartFight(shop);
      break;
  }
}

void Autoplay::WatchShop(ShopConfig& shop) {
  // The rows are laid out by the end of the shop's first frames.
  constexpr double kSettleSeconds = 0.5;
  // `OpenShop` set `lastProgress_` and nothing moves it while watching, so the difference is the
  // time since the shop opened. The flag keeps the line to one per opened shop.
  if (!shopLinePrinted_ && ProgressNow() - lastProgress_ >= kSettleSeconds) {
    Print(ShopLine(shop));
    shopLinePrinted_ = true;
  }
  if (GameManager::config().startFighting) FightStarted(shop);
}

void Autoplay::StartFight(ShopConfig& shop) {
  // The speed button cycles 1, 2, 4; the factor stays for the rest of the program run.
  for (int press = 0; press < 3 && shop.m_TimeScale != kBotTimeScale; ++press) shop.OnClickTimeScale();
  // In a match there is no start button: the room's countdown sends the cards.
  if (Online()) {
    layerState_ = LayerState::WaitingForFight;
    return;
  }
  ShopActions::StartFight(shop);
  FightStarted(shop);
}

// Level and cards are read as the fight begins, because shopping may have changed them since
// `OpenShop` made the record.
void Autoplay::FightStarted(const ShopConfig& shop) {
  current_.shopLevel = shop.shopLevel;
  current_.cards = shop.DeployedCards();
  fightStart_ = engine::Time::timeAsDouble();
  layerState_ = LayerState::Fighting;
}

void Autoplay::Decide(const MapConfig& map) {
  // The run driver tests the win first: no enemy left and the streams over.
  const bool streamsOver = !map.generateNPC || map.generateNPC->timer <= 0;
  // A missing hero counts as down, just as a missing enemy generator counts as finished streams.
  const bool heroDown = !map.player || map.player->CompareTag("death");
  // A cleared field wins even with the hero down, and a standing hero wins even with enemies left.
  // The layer is lost only when the hero is down while enemies or streams remain.
  current_.won = (GameManager::config().enemyList.empty() && streamsOver) || !heroDown;
  current_.fightSeconds = engine::Time::timeAsDouble() - fightStart_;
  const double wall = WallNow();
  // Runs from the previous decision to this one, shopping included, in real time; `fightSeconds`
  // covers the fight alone, in game time.
  current_.wallSeconds = wall - layerWallStart_;
  layerWallStart_ = wall;
  report_.lastLayer = current_.layer;
  // Only wins raise this value: after winning layer 11 and losing layer 12, `lastLayer` is 12 and
  // `layerReached` stays 11.
  if (current_.won) report_.layerReached = std::max(report_.layerReached, current_.layer);
  report_.layers.push_back(current_);
  Print(LayerLine(current_));
  lastProgress_ = ProgressNow();
  layerState_ = LayerState::Decided;
}

void Autoplay::AnswerEndWindows(ShopConfig& shop) {
  if (Online()) {
    AnswerMatchWindows(shop);
    return;
  }
  const std::string layer = engine::numbers::FormatInt(report_.lastLayer);
  // The revive window comes before the defeat windows, so a run that can go on is not reported as
  // lost. With no window up, nothing changes and the next frame looks again.
  if (Shown(shop.overGame_Death_Revive)) {
    ++report_.revivesUsed;
    // Printed ahead of the click, hence the minus one: a `reviveNum` of 3 reads as 2 left.
    Print("  revive used (" + engine::numbers::FormatInt(shop.reviveNum - 1) + " left): layer " + layer + " again");
    shop.OnClickRevive();
    layerState_ = LayerState::WaitingForShop;
  } else if (Shown(shop.overGame_Death) || Shown(shop.overGame_Death_Tutorial)) {
    Finish("defeated at layer " + layer);
  } else if (Shown(shop.overGame_Demonizing)) {
    Finish("boss record written at layer " + layer);
  } else if (Shown(shop.overGame_GameOver)) {
    Finish("run complete at layer " + layer);
  }
}

// Answers the window a match shows to a player who is out or at its end, and returns false if
// there is none. The spectating window is tested first, as it is the one case where the run goes
// on.
bool Autoplay::AnswerMatchWindows(ShopConfig& shop) {
  const std::string layer = engine::numbers::FormatInt(report_.lastLayer);
  if (Shown(shop.overGame_Death_Spectating)) {
    Print("  out of the match at layer " + layer + ": watching the others");
    shop.OnClickSpectating();
    // From here on `Play` answers a new map driver only by moving the progress mark, so no shop is
    // awaited until the match ends.
    layerState_ = LayerState::Spectating;
    lastProgress_ = ProgressNow();
  } else if (Shown(shop.overGame_Death) || Shown(shop.overGame_Death_Revive)) {
    Finish("out of the match at layer " + layer + ", the last but one");
  } else if (Shown(shop.overGame_GameOver)) {
    Finish(VictoryShown(shop) ? "won the match after layer " + layer : "the match is over after layer " + layer);
  } else {
    return false;
  }
  return true;
}

// Ends the run for each outcome, with `stalled` true for those that count as failures. The phase
// is set first, since the last line depends on it.
void Autoplay::Finish(std::string end, bool stalled) {
  phase_ = Online() && setup.quitWhenOver ? Phase::Closing : Phase::Over;
  report_.end = std::move(end);
  report_.stalled = stalled;
  g_lastRunFailed = stalled;
  report_.gameSeconds = engine::Time::timeAsDouble() - runStart_;
  // If the shop is gone, the records stay as they are, and an empty list prints as "none".
  if (const ShopConfig* shop = FindShop()) report_.records = Records(*shop, AutoplayHero(setup));
  if (stalled) engine::Debug::LogError("autoplay: " + report_.end);
  Print("run over: " + report_.end + "; layer reached " + engine::numbers::FormatInt(report_.layerReached) +
        OfLast() + ", " + Seconds(report_.gameSeconds) + " of game time");
  std::string records;
  for (const auto& [key, value] : report_.records) records += (records.empty() ? "" : ", ") + key + " = " + value;
  Print("records: " + (records.empty() ? std::string("none") : records));
  // In a match the phase is Closing at this point, and `Update` quits once the room has been left.
  if (setup.quitWhenOver && phase_ == Phase::Over) engine::Application::Quit();
}

std::string Autoplay::LayerLine(const AutoplayLayer& layer) const {
  return "layer " + engine::numbers::FormatInt(layer.layer) + OfLast() + ": gold " + engine::numbers::FormatInt(layer.gold) +
         ", shop level " + engine::numbers::FormatInt(layer.shopLevel) + ", cards " + CardList(layer.cards) + ", " +
         (layer.won ? "won" : "lost") + ", fight " + Seconds(layer.fightSeconds);
}

std::string Autoplay::ShopLine(const ShopConfig& shop) const {
  std::string line =
      "layer " + engine::numbers::FormatInt(current_.layer) + " shop open, on screen (pixels from the top left):";
  // Adds the centre of a part in whole pixels: x 100 with width 50 gives 125. A part that is
  // missing or hidden is left out of the line.
  auto at = [&line](const char* part, GameObject* go) {
    if (!go || !go->activeInHierarchy()) return;
    const engine::RectF r = ui::RectOf(go)->GetScreenRect();
    line += std::string(" ") + part + "=" + engine::numbers::FormatInt(static_cast<int32_t>(r.x + r.w / 2)) + "," +
            engine::numbers::FormatInt(static_cast<int32_t>(r.y + r.h / 2));
  };
  const std::vector<GameObject*> offers = ShopConfig::Slots(shop.shopCards);
  at("offer", offers.empty() ? nullptr : offers.front());
  at("row", shop.myCards.get());
  at("fight", shop.startGame.get());
  at("explanation", shop.Explain_Window.get());
  return line;
}

std::string Autoplay::OfLast() const {
  const int32_t last = LastLayerOf(setup.mode);
  return last > 0 ? " of " + engine::numbers::FormatInt(last) : std::string();
}

void Autoplay::Print(const std::string& line) const {
  // `std::endl` flushes, so a line is written out even if the program quits right after it.
  if (setup.printLines) std::cout << line << std::endl;
}

}  // namespace game
