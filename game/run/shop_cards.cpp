// Card gain with its merges, the hero's rebuild from the deployed row, the reward choice, the fight start and
// the skill bars; also the row helpers every card operation uses.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/text.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/star_level.h"
#include "game/meta/pref_keys.h"
#include "game/run/battle_match.h"
#include "game/run/cards/big_card.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/head_card.h"
#include "game/run/cards/skill_card.h"
#include "game/run/cards/three_even_card.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"

namespace game {

using engine::GameObject;

namespace {

// A merge result waits, shows itself on top and moves into the bench: 1 s in all, the length of the lock.
constexpr float kArrivalDelay = 0.3f, kArrivalStay = 0.5f, kArrivalMove = 0.2f;
constexpr float kMergeLock = 1.0f;
constexpr float kFlyAwaySeconds = 0.3f;
constexpr float kBigCardReveal = 0.02f;  // seconds the shop's big card shows bare before its content

bool InBattleMode() { return engine::PlayerPrefs::GetString(pref_keys::kMode) == pref_keys::kModeBattle; }

// Tier t (1..6) of a pool; empty for a tier the pool lacks.
std::vector<int32_t> TierList(const std::vector<std::vector<int32_t>>& pool, int32_t tier) {
  if (tier < 1 || tier > static_cast<int32_t>(pool.size())) return {};
  return pool[static_cast<size_t>(tier - 1)];
}

// The bar's own text: on the bar, else on a child of it that is not one of its card slots.
engine::Text* BarCaption(GameObject* bar) {
  if (auto* text = bar->GetComponent<engine::Text>()) return text;
  for (engine::Transform* child : bar->transform()->children())
    if (!SlotWidget<CardWidget>(child->gameObject()))
      if (auto* text = child->gameObject()->GetComponent<engine::Text>()) return text;
  return nullptr;
}

// Shows `bar`, sends its card slots back to pool "SkillCard" and binds one slot per entry of the record's skill
// list from the last down to entry 1 (the basic attack in entry 0 is not shown).
void FillSkillBar(GameObject* bar, StatusInfo* record, const std::string& caption) {
  if (!bar) return;
  bar->SetActive(true);
  for (GameObject* slot : ShopConfig::Slots(bar))
    if (SlotWidget<SkillCard>(slot)) ReturnSlot("SkillCard", slot);  // the bar's caption is no card slot
  if (record) {
    for (size_t i = record->skillsList.size(); i-- > 1;) {
      GameObject* slot = ShopConfig::TakeSlot("SkillCard", bar);
      if (auto* card = SlotWidget<SkillCard>(slot))
        card->cardInitialized(record->skillsList[i], static_cast<int32_t>(i), record);
    }
  }
  if (engine::Text* text = BarCaption(bar)) text->set_text(caption);
}

MapConfig* RunDriver() {
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  return camera ? camera->GetComponent<MapConfig>() : nullptr;
}

}  // namespace

// ---- rows ----

std::vector<GameObject*> ShopConfig::Slots(const engine::Ref<GameObject>& row) {
  std::vector<GameObject*> slots;
  if (!row) return slots;
  for (engine::Transform* child : row->transform()->children())
    if (!child->gameObject()->destroying()) slots.push_back(child->gameObject());
  return slots;
}

int32_t ShopConfig::SlotCardId(GameObject* slot) {
  const CardWidget* widget = SlotWidget<CardWidget>(slot);
  return widget ? widget->ID : 0;
}

std::vector<int32_t> ShopConfig::DeployedCards() const {
  std::vector<int32_t> ids;
  for (GameObject* slot : Slots(myCards)) ids.push_back(SlotCardId(slot));
  return ids;
}

GameObject* ShopConfig::TakeSlot(const std::string& pool, const engine::Ref<GameObject>& row) {
  GameObjectPoolManager* manager = GameObjectPoolManager::poolManager.get();
  if (!manager || !row) return nullptr;
  GameObject* slot = manager->GetGameObject(pool, row.get(), false);
  if (slot) slot->transform()->set_localScale(engine::Vector3::one());
  return slot;
}

// ---- card gain ----

void ShopConfig::ObtainNewCard(int32_t ID) {
  OwnCardsList.push_back(ID);
  auto held = [this](int32_t id) { return std::count(OwnCardsList.begin(), OwnCardsList.end(), id); };
  if (CardId::Grade(ID) <= 1 && held(ID) >= 3) {
    ThreeInOne(ID);
    int32_t merged = ID + 1;
    OwnCardsList.push_back(merged);
    RecordCards(merged);
    if (CardId::Grade(merged) == 1 && held(merged) >= 3) {
      ThreeInOne(merged);
      ++merged;
      OwnCardsList.push_back(merged);
      RecordCards(merged);
    }
    // The merge result always arrives on the bench, whatever row its copies stood in.
    if (auto* card = SlotWidget<HeadCard>(TakeSlot("HeadCard", headCards))) {
      card->ID = merged;
      card->CardInitialized(0);
      card->Compound(transform()->position(), kArrivalDelay, kArrivalStay, kArrivalMove);
    }
    RaiseTimer(kMergeLock);
  }
  ResetSkill();
}

void ShopConfig::RecordCards(int32_t ID) {
  const std::string key = std::to_string(CardId::FamilyId(ID));
  const int32_t grade = CardId::Grade(ID);
  if (engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetInt(key) >= grade) return;
  engine::PlayerPrefs::SetInt(key, grade);
}

void ShopConfig::ThreeInOne(int32_t ID) {
  const engine::Vector3 target = transform()->position();
  for (const auto* row : {&myCards, &headCards}) {
    std::vector<GameObject*> slots = Slots(*row);
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
      auto* card = SlotWidget<HeldCard>(*it);
      if (card && card->ID == ID) card->ThreeInOne(target, kFlyAwaySeconds);
    }
  }
  std::erase(OwnCardsList, ID);
}

// ---- the hero's rebuild ----

void ShopConfig::ResetSkill() {
  status = player ? player->GetComponent<StatusInfo>() : nullptr;
  const std::vector<int32_t> deployed = DeployedCards();
  if (StatusInfo* record = status.get()) {
    record->skillsList = record->GetSkillsList();
    record->talentList = talentList;
    // The skill choice starts from the end of the list, so the row goes in backwards: its first card first.
    record->skillsList.insert(record->skillsList.end(), deployed.rbegin(), deployed.rend());
  }
  starLevel = StarLevelOf(deployed);
  if (playerImage_Level) playerImage_Level->set_text("Lv:" + std::to_string(starLevel));
  for (const auto& unit : GameManager::config().friendList)
    if (auto* record = unit ? unit->GetComponent<StatusInfo>() : nullptr) record->SetLevelAdd("star", starLevel);
  if (status) status->GetSkillsConfigList();
  SetKizunaIcon();
  ShowUsedCards(static_cast<int32_t>(deployed.size()));
  myGoldMax = LevelGoldMax();
  SetGoldBar();
}

// ---- the reward choice ----

// ---- the enlarged card ----

void ShopConfig::ShowBigCard(int32_t ID, engine::Vector3, float) {
  GameObject* holder = bigCard.get();
  if (!holder) return;
  holder->SetActive(true);
  if (BigCard* view = HolderBigCard(holder)) view->Open(ID, kBigCardReveal, true);
  if (BG_Image) BG_Image->SetActive(true);
}

void ShopConfig::ConcealBigCard() { ConcealBigCardHolder(bigCard.get()); }

// ---- the reward choice ----

void ShopConfig::ShowThreeEven_Window(int32_t ID, int32_t threeEven_ID) {
  if (threeEven_Window) threeEven_Window->SetActive(true);
  const int32_t tier = ID % 100 / 10;
  const int32_t grade = CardId::Grade(ID);
  // As for the offers: a hero that may not meet its finished families again chooses without them.
  const bool withoutFinished = status && status->refreshOwnCard <= 0;
  std::vector<int32_t> choices = TierList(withoutFinished ? shopCardPool_NotLv3 : shopCardPool, tier);
  for (size_t i = 0; i < threeEvenChoices.size(); ++i) {
    int32_t& choice = threeEvenChoices[i];
    if (choices.empty()) {
      choice = kNoCard + grade;
    } else if (grade == 0 && threeEven_ID != 0 && i == 3) {
      choice = threeEven_ID - 1;  // the grade-0 card of the deployed card's family
    } else {
      const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(choices.size())));
      choice = choices[pick] + grade;
      choices.erase(choices.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    engine::Transform* window = threeEven_Window ? threeEven_Window->transform() : nullptr;
    if (!window || static_cast<int>(i) >= window->childCount()) continue;
    GameObject* child = window->GetChild(static_cast<int>(i))->gameObject();
    auto* card = child->GetComponent<ThreeEvenCard>();
    if (!card) card = child->AddComponent<ThreeEvenCard>();
    card->ID = choice;
    card->CardInitialized();
  }
}

// ---- the fight start ----

void ShopConfig::StartGame() {
  if (InBattleMode()) {
    if (BattleMatch* match = BattleMatch::Current()) {
      match->SendCards(*this);
    } else {
      ConcealShop();
      if (overGame_GameOver) overGame_GameOver->SetActive(true);
    }
    return;
  }
  ResetSkill();
  if (status) status->SetPet();
  GetSkillCards();
  ConcealShop();
  GameManager::config().startFighting = true;
  engine::Time::set_timeScale(static_cast<float>(m_TimeScale));
}

void ShopConfig::StartGame_BattleUpdate() {
  if (GameManager::config().startFighting || !InBattleMode()) return;
  if (BattleMatch* match = BattleMatch::Current()) match->ShopStep(*this);
}

void ShopConfig::GetSkillCards() {
  const BattleMatch* match = InBattleMode() ? BattleMatch::Current() : nullptr;
  FillSkillBar(skillCards.get(), status.get(), match ? match->SpectatedPlayerName() : "");
}

void ShopConfig::GetRivalSkillCards(StatusInfo& record, const std::string& playerName) {
  FillSkillBar(rivalSkillCards.get(), &record, playerName);
}

// ---- end-of-run buttons ----

void ShopConfig::OnClickRestar() {
  engine::Time::set_timeScale(1);
  if (MapConfig* map = RunDriver()) map->OnClickRestar();
}

void ShopConfig::OnClickRevive() {
  engine::Time::set_timeScale(1);
  if (MapConfig* map = RunDriver()) map->OnClickRevive();
}

void ShopConfig::OnClickSpectating() {
  engine::Time::set_timeScale(1);
  if (MapConfig* map = RunDriver()) map->OnClickSpectating();
}

}  // namespace game
