// The run driver: the layer start, the per-frame work, the end sequences, the layer step and the buttons of
// the end windows.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_manager.h"
#include "game/meta/saved_values.h"
#include "game/meta/tutorial_progress_manager.h"
#include "game/meta/workshop_item_manager.h"
#include "game/run/battle_match.h"
#include "game/run/boss_tips.h"
#include "game/run/camera_control.h"
#include "game/run/generate_npc.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"
#include "game/sdk/z_tracking_manager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Language rows of the run driver's texts.
constexpr int32_t kLayerSuffixRow = 34;
constexpr int32_t kBossBannerRow = 45;
constexpr int32_t kMiniBossBannerRow = 46;
constexpr int32_t kBossBannerSize = 200;
constexpr int32_t kMiniBossBannerSize = 100;
// The boss-time bonus doubles every `step` seconds from `threshold` on, up to 2^kMaxBonusPower.
constexpr int32_t kMaxBonusPower = 20;

// Read afresh on each call, so a coroutine resuming after its wait acts on the mode stored now,
// not on one captured before the wait.
std::string Mode() { return PlayerPrefs::GetString(pref_keys::kMode); }
bool IsFastOrTutorial(const std::string& mode) {
  return mode == pref_keys::kModeFast || mode == pref_keys::kModeTutorial;
}

// Destroys every child of `row`, last to first (the tutorial's rows start empty on every layer).
void DestroyChildren(const engine::Ref<GameObject>& row) {
  if (!row) return;
  engine::Transform* parent = row->transform();
  // Counting down keeps the indices still to be visited valid, whether a destroyed child leaves
  // the list at once or later.
  for (int i = parent->childCount() - 1; i >= 0; --i) engine::Object::Destroy(parent->GetChild(i)->gameObject());
}

// The tutorial replays and continues with no cards held.
void ClearTutorialCards(ShopConfig& shop) {
  // The list of held cards and the two rows that display them are emptied together, so neither
  // shows cards the other lacks.
  shop.OwnCardsList.clear();
  DestroyChildren(shop.myCards);
  DestroyChildren(shop.headCards);
}

// Fifteen layers a map block, blocks 1 to 7 (layers 91 to 100 share block 7).
int32_t MapBlock(int32_t layer) { return std::clamp((std::max(layer, 1) - 1) / 15 + 1, 1, 7); }

void TrackTutorial(int32_t step, const std::string& action) {
  if (ZTrackingManager* tracking = ZTrackingManager::Instance())
    tracking->TrackTutorial(step, engine::numbers::FormatInt(step), 0, action);
}

}  // namespace

bool MapConfig::IsNormalBossLayer(int32_t layer) {
  return std::find(std::begin(kBossLayers), std::end(kBossLayers), layer) != std::end(kBossLayers);
}

// The parsed value is dropped; what counts is that the text parses as a 32-bit integer, which
// NextLayer checks before it parses the same text for its value.
bool MapConfig::IsNumberic(const std::string& text) {
  int32_t value = 0;
  return engine::numbers::TryParseInt32(text, value);
}

void MapConfig::SetShown(const engine::Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void MapConfig::HideChildren(const engine::Ref<GameObject>& parent) {
  if (!parent) return;
  engine::Transform* t = parent->transform();
  for (int i = t->childCount() - 1; i >= 0; --i) t->GetChild(i)->gameObject()->SetActive(false);
}

// The key comes from the layer's block: layer 15 gives 14 / 15 + 1 = 1, layer 16 gives 15 / 15 + 1
// = 2, and layer 100 gives 99 / 15 + 1 = 7. A missing store also yields nothing, just as a missing
// key does.
std::optional<std::string> MapConfig::GetMap(int32_t layer) const {
  if (!playerPrefEx) return std::nullopt;
  return playerPrefEx->GetString(pref_keys::MapKey(MapBlock(layer)));
}

// Two routes lead to kDefaultMap: no value for the layer, which is logged here, and a stored value
// that saved_values::IsScene refuses.
std::string MapConfig::MapScene(int32_t layer) const {
  const std::optional<std::string> map = GetMap(layer);
  if (!map) {
    engine::Debug::LogWarning("No map scene stored for layer " + engine::numbers::FormatInt(layer) + ": loading \"" +
                              kDefaultMap + "\"");
    return kDefaultMap;
  }
  return saved_values::IsScene(pref_keys::MapKey(MapBlock(layer)), *map) ? *map : kDefaultMap;
}

// The step is 1 unless the shop's skip field holds an integer. From layer 28 with a step of 5 and
// a cap of 30 the result is 30, not 33. A step that would land below layer 1 is replaced by 1:
// from layer 10, a step of -20 gives 11.
int32_t MapConfig::NextLayer(int32_t cap) const {
  int32_t step = 1;
  if (shopConfig && shopConfig->skipLayerText && IsNumberic(shopConfig->skipLayerText->text()))
    step = engine::numbers::ParseInt32(shopConfig->skipLayerText->text());
  // In 64 bits: a typed step near the integer limit must not wrap around.
  const int64_t next = static_cast<int64_t>(m_Layer) + step < 1 ? int64_t{m_Layer} + 1 : int64_t{m_Layer} + step;
  return static_cast<int32_t>(std::min<int64_t>(next, cap));
}

// The exponent is the whole part of seconds / doubling - 3, which is 0 exactly at the threshold.
// Outside battle, 30 s gives 2^0 = 1, 45 s still gives 2 and 50 s gives 4; in battle, 25 s gives
// 4. Update displays the bonus as a percentage, so 4 reads "+400%".
float MapConfig::BossTimeBonus(float seconds, bool battle) {
  const float threshold = battle ? 15.0f : 30.0f;
  const float doubling = battle ? 5.0f : 10.0f;
  if (seconds < threshold) return 0;
  const int32_t power = std::min(static_cast<int32_t>(seconds / doubling - 3.0f), kMaxBonusPower);
  return std::ldexp(1.0f, power);
}

// The order matters: the store and shop are looked up first because BossConfig reads the boss
// record and timer label through them, and the fight multipliers are settled before RefreshNPC
// creates the units they apply to.
void MapConfig::Start() {
  GameManager& config = GameManager::config();
  if (GameObject* shopObject = GameObject::FindWithTag("shopConfig")) {
    playerPrefEx = shopObject->GetComponent<PlayerPrefEx>();
    shopConfig = shopObject->GetComponent<ShopConfig>();
  }
  overGame_Bool = thisIsBoss = thisIsMiniBoss = false;
  boss_timer = 0;
  m_Layer = PlayerPrefs::GetInt(pref_keys::kLayer);
  generateNPC = GetComponent<GenerateNPC>();

  const std::string mode = Mode();
  // A layer value that fails the check ends the start here, before it can be used to look up level
  // rows, records or spawns.
  if (!saved_values::IsLayer(pref_keys::kLayer, m_Layer)) {
    OnClickRestar();
    return;
  }
  BattleMatch* match = mode == pref_keys::kModeBattle ? BattleMatch::Current() : nullptr;
  if (mode == pref_keys::kModeBattle && !match) {
    engine::Debug::LogWarning("Mode \"battle\" without an online match: back to the main screen");
    OnClickRestar();
    return;
  }
  // These factors live in the configuration object, which outlives the scene, so values from an
  // earlier run would still apply. Fast and tutorial skip BossConfig and depend on this reset; in
  // battle BossConfig then replaces pvp_HP_Mul with the level table's value, and the other factors
  // stay at 1.
  if (IsFastOrTutorial(mode) || match) {
    config.boss_Time_Demage_Add = 0;
    config.pvp_derate_Mul = config.pvp_HP_Mul = config.boss_weaken_Mul = 1;
  }
  if (!IsFastOrTutorial(mode)) BossConfig();
  if (match) match->EnterLayer(m_Layer);

  // The spawn fills in player, so the camera can be given its hero only after this call.
  RefreshNPC();
  if (auto* camera = GetComponent<CameraControl>()) camera->player = player;
  if (shopConfig && shopConfig->layer)
    if (auto* label = shopConfig->layer->GetComponentInChildren<engine::Text>(true))
      label->set_text(engine::numbers::FormatInt(m_Layer) + Language::RowText(kLayerSuffixRow));
  // The list is kept in the configuration object and would otherwise still hold entries from the
  // previous layer's scene.
  config.corpseList.clear();

  // A spectator has the shop refreshed and then concealed, and StartGame is not run, so neither
  // the boss banner nor the delayed ShowShop follows.
  if (match && match->IsSpectating()) {
    if (shopConfig) {
      shopConfig->Refresh();
      shopConfig->GetSkillCards();
      shopConfig->ConcealShop();
    }
    return;
  }
  StartCoroutine(StartGame(0.5f));
}

void MapConfig::Update() {
  GameManager& config = GameManager::config();
  const float dt = engine::Time::deltaTime();
  for (float& delay : config.soundsTiemrList) delay -= dt;

  const std::string mode = Mode();
  const bool battle = mode == pref_keys::kModeBattle;
  // Time counts only while a fight is running, and outside battle only on full boss layers; a mini
  // boss does not start the timer.
  if (!IsFastOrTutorial(mode) && config.startFighting && (thisIsBoss || battle)) {
    boss_timer += dt;
    const float bonus = BossTimeBonus(boss_timer, battle);
    config.boss_Time_Demage_Add = bonus;
    if (bonus > 0) {
      if (boss_time_text)
        boss_time_text->set_text(bossDamageText + "+" +
                                 engine::numbers::FormatInt(static_cast<int64_t>(bonus * 100)) + "%");
      if (shopConfig) SetShown(shopConfig->boss_Timer_Damage, true);
    }
  }
  // Everything below runs once per layer. Without this guard the end coroutines would be started
  // again on each frame until the scene changes.
  if (overGame_Bool) return;

  // An empty enemy list is not enough: the generator's timer must also have run out, or a gap in
  // the spawning would count as a win. If the hero falls in the same frame as the win, the win
  // takes precedence.
  const bool won = config.startFighting && config.enemyList.empty() && generateNPC && generateNPC->timer <= 0;
  const bool lost = !won && player && player->CompareTag("death");
  if (!won && !lost) return;
  overGame_Bool = true;
  config.startFighting = false;
  if (won) {
    StartCoroutine(OverGame(2));
  } else if (!battle) {
    StartCoroutine(Death(2));
  } else {
    BattleMatch* match = BattleMatch::Current();
    // In battle a lost round does not have to end the run: a spectator, or a player whom the match
    // lets survive the loss, goes through OverGame and moves on to the next layer like a winner.
    // Without a match the result is Death.
    const bool goesOn = match && (match->IsSpectating() || match->SurvivesLoss(m_Layer));
    StartCoroutine(goesOn ? OverGame(2) : Death(2));
  }
  if (shopConfig) {
    SetShown(shopConfig->boss_Timer_Damage, false);
    shopConfig->OnClickCloseWindow();
  }
}

// The waits add up: with the 0.5 s passed by Start, the shop opens after about 3 s on a boss or
// mini-boss layer, leaving time for the banner, and after about 1 s on other layers. If both boss
// flags are set, the full boss banner is shown.
engine::Routine MapConfig::StartGame(float wait) {
  co_await engine::WaitForSeconds(wait);
  BossTips* banner = shopConfig && shopConfig->bossTips ? shopConfig->bossTips->GetComponent<BossTips>() : nullptr;
  if (thisIsBoss || thisIsMiniBoss) {
    if (banner)
      banner->ShowBossTips(Language::RowText(thisIsBoss ? kBossBannerRow : kMiniBossBannerRow),
                           thisIsBoss ? kBossBannerSize : kMiniBossBannerSize);
    StartCoroutine(ShowShop(2.5f));
  } else {
    StartCoroutine(ShowShop(0.5f));
  }
}

engine::Routine MapConfig::ShowShop(float wait) {
  co_await engine::WaitForSeconds(wait);
  if (shopConfig) shopConfig->Refresh();
}

// Each mode either finishes here with co_return, leaving the stored layer unchanged, or sets next
// and falls through to the shared end, which stores it and starts the map switch.
engine::Routine MapConfig::OverGame(float wait) {
  co_await engine::WaitForSeconds(wait);
  engine::Time::set_timeScale(1);
  const std::string mode = Mode();
  int32_t next = m_Layer + 1;
  if (mode == pref_keys::kModeFast) {
    // The run ends on an exact match, so the layer must not be skipped over. NextLayer's cap
    // ensures that: fastMode_Boss defaults to the same kFastLastLayer, and a skip from 28 still
    // stops at 30.
    if (m_Layer == fastMode_Boss) {
      if (shopConfig) {
        SetShown(shopConfig->overGame_GameOver, true);
        if (auto* progress = shopConfig->GetComponent<SaveManager>())
          progress->UpdateCharacterProgress(PlayerPrefs::GetString(pref_keys::kPlayer),
                                            PlayerPrefs::GetInt(pref_keys::kDifficultyLevel));
      }
      fastModeAchievement();
      co_return;
    }
    // The pets are read from the live hero and copied to the configuration object, so this has to
    // happen before the scene holding them is replaced.
    PetLog();
    next = NextLayer(kFastLastLayer);
  } else if (mode == pref_keys::kModeTutorial) {
    TrackTutorial(m_Layer, "End");
    if (m_Layer == kTutorialLastLayer) {
      if (shopConfig) {
        if (auto* tutorial = shopConfig->GetComponent<TutorialProgressManager>())
          tutorial->SetBool(TutorialProgressManager::kMainTutorialDone, true);
        SetShown(shopConfig->overGame_GameOver, true);
      }
      co_return;
    }
    PetLog();
    next = NextLayer(kTutorialLastLayer);
  } else if (mode == pref_keys::kModeBattle) {
    // Battle keeps next at m_Layer + 1: neither the skip field nor a cap applies.
    PetLog();
  } else {
    // The highest layer won is raised but not lowered, so replaying an early layer leaves it as it
    // is.
    if (playerPrefEx) {
      if (!playerPrefEx->HasKey(pref_keys::kMaxLayer.str()) ||
          playerPrefEx->GetInt(pref_keys::kMaxLayer.str()) < m_Layer)
        playerPrefEx->SetInt(pref_keys::kMaxLayer.str(), m_Layer);
    }
    // Read before any record is written in this call, so it tells whether the boss just beaten
    // came from a record. The final layer finishes the run only in that case; without a record it
    // falls to the branch below, since 100 is also a boss layer.
    const bool hasRecord = playerPrefEx && playerPrefEx->HasKey(pref_keys::BossPlayerKey(m_Layer));
    if (m_Layer == kNormalLastLayer && hasRecord) {
      playerPrefEx->SetInt(pref_keys::kGameOver.str(), 1);
      playerPrefEx->SaveByJson();
      if (shopConfig) SetShown(shopConfig->overGame_GameOver, true);
      if (mode == pref_keys::kModeChallenge) {
        // The shared archive played is finished: its item id joins the finished items (an empty id is none).
        if (WorkshopItemManager* finished = shopConfig ? shopConfig->GetComponent<WorkshopItemManager>() : nullptr) {
          const std::string itemId = PlayerPrefs::GetString(pref_keys::kFileId);
          if (!finished->HasItemId(itemId)) finished->AddItemId(itemId);
        }
        ChallengeModeAchievement();
      }
      DemonizingAchievement(m_Layer);
      NormalModeAchievement(m_Layer);
      co_return;
    }
    // The first win of a boss layer on this slot stops here: the hero's build becomes the record
    // and the transformation leads to its own window. With layer 15 already recorded, a later win
    // there grants the revive and achievements below and continues.
    if (IsNormalBossLayer(m_Layer) && !hasRecord) {
      WriteBossRecord();
      co_return;
    }
    if (IsNormalBossLayer(m_Layer)) {
      if (shopConfig) shopConfig->ReviveADD();
      DemonizingAchievement(m_Layer);
      NormalModeAchievement(m_Layer);
    }
    PetLog();
    next = NextLayer(kNormalLastLayer);
  }
  // Must be stored before the switch: SwtichMap picks the scene from this value, and the new
  // scene's Start takes its m_Layer from it.
  PlayerPrefs::SetInt(pref_keys::kLayer, next);
  if (auto* camera = GetComponent<CameraControl>()) camera->OverGame();
  StartCoroutine(SwtichMap(1));
}

engine::Routine MapConfig::SwtichMap(float wait) {
  co_await engine::WaitForSeconds(wait);
  if (shopConfig) shopConfig->ConcealHP_UI();
  const std::string mode = Mode();
  if (mode == pref_keys::kModeFast || mode == pref_keys::kModeBattle) {
    engine::SceneManager::LoadScene(kFastMap);
  } else if (mode == pref_keys::kModeTutorial) {
    if (shopConfig) ClearTutorialCards(*shopConfig);
    TrackTutorial(m_Layer + 1, "Start");
    engine::SceneManager::LoadScene(kFastMap);
  } else {
    if (ZTrackingManager* tracking = ZTrackingManager::Instance())
      tracking->TrackLevelStart(m_Layer, std::string(pref_keys::kModeNormal));
    engine::SceneManager::LoadScene(MapScene(PlayerPrefs::GetInt(pref_keys::kLayer)));
  }
}

// The first matching window wins. Spectating is offered only while more than one combat player
// remains; a battle without that falls through to the choice between revive and plain death, as
// the other modes do, while the tutorial has its own window whatever reviveNum is.
engine::Routine MapConfig::Death(float wait) {
  co_await engine::WaitForSeconds(wait);
  if (!shopConfig) co_return;
  const std::string mode = Mode();
  BattleMatch* match = BattleMatch::Current();
  if (mode == pref_keys::kModeBattle && match && match->CombatPlayerCount() > 1)
    SetShown(shopConfig->overGame_Death_Spectating, true);
  else if (mode == pref_keys::kModeTutorial)
    SetShown(shopConfig->overGame_Death_Tutorial, true);
  else if (shopConfig->reviveNum <= 0)
    SetShown(shopConfig->overGame_Death, true);
  else
    SetShown(shopConfig->overGame_Death_Revive, true);
}

// Besides being a button, this is the way out for Start and OnClickSpectating when they cannot go
// on, so it has to work with no shop and no match.
void MapConfig::OnClickRestar() {
  engine::Time::set_timeScale(1);
  if (shopConfig) {
    HideChildren(shopConfig->overGame);
    SetShown(shopConfig->boss_Timer_Damage, false);
    SetShown(shopConfig->BattleList, false);
    shopConfig->ConcealShop();
    shopConfig->ConcealShopUI();
    shopConfig->ConcealHP_UI();
  }
  if (Mode() == pref_keys::kModeBattle)
    if (BattleMatch* match = BattleMatch::Current()) match->LeaveRounds();
  if (GameObject* fade = GameObject::FindWithTag("switchoverImage"))
    if (auto* group = fade->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
  engine::SceneManager::LoadScene(kMainScreen);
}

// Replays the layer just lost: the stored layer is written only when OverGame moves on, so the
// reloaded scene's Start reads the same number again.
void MapConfig::OnClickRevive() {
  if (ZTrackingManager* tracking = ZTrackingManager::Instance()) tracking->LogEvent("Revival");
  engine::Time::set_timeScale(1);
  if (shopConfig) {
    HideChildren(shopConfig->overGame);
    shopConfig->Revive_Use();
    shopConfig->ConcealHP_UI();
  }
  const std::string mode = Mode();
  if (mode == pref_keys::kModeFast || mode == pref_keys::kModeBattle) {
    engine::SceneManager::LoadScene(kFastMap);
  } else if (mode == pref_keys::kModeTutorial) {
    if (shopConfig) ClearTutorialCards(*shopConfig);
    engine::SceneManager::LoadScene(kFastMap);
  } else {
    engine::SceneManager::LoadScene(MapScene(m_Layer));
  }
}

void MapConfig::OnClickSpectating() {
  BattleMatch* match = BattleMatch::Current();
  // Checked again although Death tests the same limit before offering the button, because the
  // player count can drop while the window is open. With nobody left to watch, the click leads to
  // the main screen.
  if (!match || match->CombatPlayerCount() < 2) {
    OnClickRestar();
    return;
  }
  engine::Time::set_timeScale(1);
  if (shopConfig) {
    HideChildren(shopConfig->overGame);
    shopConfig->ConcealHP_UI();
  }
  // The match has to choose whom to watch before SetSpectatingCards asks it for that player's
  // cards. In battle the scene is then reloaded, and Start takes its short branch if the match
  // reports spectating.
  match->Spectate(*this);
  SetSpectatingCards();
  if (Mode() == pref_keys::kModeBattle) engine::SceneManager::LoadScene(kFastMap);
}

void MapConfig::SetSpectatingCards() {
  BattleMatch* match = BattleMatch::Current();
  if (match && shopConfig) match->ShowSpectatedCards(*shopConfig);
}

}  // namespace game
