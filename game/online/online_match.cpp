/*
 * Drives a layer of the battle mode from the replicated player records. EnterLayer announces the
 * layer and sets the local timer to waiting; ShopStep then moves that timer through the countdown,
 * and StartFight begins the fight once the cards of all players in the match are in. SpawnRival
 * builds the opponent from the rival's record and stores the price of losing, which SurvivesLoss
 * later takes off the health. A spectator goes through the same steps but follows the watched
 * player's rival and combat round instead of drawing its own.
 */
#include "game/online/online_match.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/data/star_level.h"
#include "game/meta/pref_keys.h"
#include "game/online/battle_list.h"
#include "game/online/player.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/my_card.h"
#include "game/run/generate_npc.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// The layer above which a lost fight costs one more health per layer.
constexpr int32_t kLossFreeLayers = 10;

// The layer as this machine stores it in the preferences; the waits compare the players' records
// with it.
int32_t Layer() { return PlayerPrefs::GetInt(pref_keys::kLayer); }

bool Shown(const engine::Ref<GameObject>& object) { return object && object->activeSelf(); }

// Every player of the match satisfies `test` (also when nobody is left in it).
template <class Test>
bool EveryCombatPlayer(engine::NetworkContext& network, Test test) {
  // An entry whose player is gone counts as passing, so it cannot hold up a wait.
  const auto& players = Player::combatPlayers(network);
  return std::all_of(players.begin(), players.end(), [&](const engine::Ref<Player>& p) { return !p || test(*p); });
}

// Some slot of the offers, the deployed row or the bench is without its card: the player is dragging it.
bool CardInHand(const ShopConfig& shop) {
  for (const auto* row : {&shop.shopCards, &shop.myCards, &shop.headCards})
    for (GameObject* slot : ShopConfig::Slots(*row))
      if (!SlotWidget<CardWidget>(slot)) return true;
  return false;
}

// The point where a battle-mode rival stands: the boss point (child 1) of spawn set 0.
engine::Vector3 RivalPoint() {
  GameObject* sets = GameObject::FindWithTag("refreshPoint");
  engine::Transform* set = sets && sets->transform()->childCount() > 0 ? sets->transform()->GetChild(0) : nullptr;
  // Without the tagged object, its first set or a second child in that set, the rival stands at
  // the origin.
  if (!set || set->childCount() < 2) return engine::Vector3::zero();
  return set->GetChild(1)->position();
}

}  // namespace

// With damage 3, a loss costs 3 at layer 10 and 5 at layer 12.
int32_t OnlineMatch::LossOf(int32_t damage, int32_t layer) {
  return damage + (layer > kLossFreeLayers ? layer - kLossFreeLayers : 0);
}

bool OnlineMatch::EveryoneEntered(int32_t layer) const {
  // The test is for equality: a record that already shows layer 5 does not pass for layer 4.
  return EveryCombatPlayer(network_, [layer](const Player& p) { return p.currentRound == layer; });
}

bool OnlineMatch::EveryoneSentCards(int32_t layer) const {
  return EveryCombatPlayer(network_, [layer](const Player& p) { return p.round == layer; });
}

Player* OnlineMatch::Local() const { return Player::GetLocalPlayer(network_); }

bool OnlineMatch::IsSpectating() const {
  const Player* local = Local();
  return local && local->spectating;
}

int32_t OnlineMatch::CombatPlayerCount() const {
  return static_cast<int32_t>(Player::combatPlayers(network_).size());
}

std::optional<int32_t> OnlineMatch::SpectatedHeroId() const {
  const Player* local = Local();
  const Player* watched = local ? local->spectatingPlayer.get() : nullptr;
  // Decided by the watched player alone; SpectatedPlayerName also wants the spectating flag to be
  // set.
  if (!watched) return std::nullopt;
  // The hero number comes from another player's record, so it is looked up before the caller may
  // use it.
  if (!IsPeerHero(watched->playerId)) {
    engine::Debug::LogWarning("The watched player's hero " + std::to_string(watched->playerId) +
                              " is not a hero: nothing to show");
    return std::nullopt;
  }
  return watched->playerId;
}

std::string OnlineMatch::SpectatedPlayerName() const {
  const Player* local = Local();
  const Player* watched = local && local->spectating ? local->spectatingPlayer.get() : nullptr;
  return watched ? watched->playerName : std::string();
}

void OnlineMatch::EnterLayer(int32_t layer) {
  Player* local = Local();
  if (!local) return;
  // The host gets the new layer by command, while the timer is purely local: it stays at the
  // waiting value until ShopStep sees that everyone has entered.
  local->CmdCurrentRound(layer);
  local->m_Timer = Player::kWaitingForPlayers;
}

bool OnlineMatch::SurvivesLoss(int32_t layer) {
  Player* local = Local();
  if (!local) return false;
  const int32_t loss = LossOf(local->damage, layer);
  // The comparison is strict, so a loss equal to the health left ends the match for this player:
  // with health 5, a loss of 4 is survived and a loss of 5 is not. It is worked out before the
  // deduction is sent, since the health read afterwards may already be lower.
  const bool survives = loss < local->health;
  if (!survives) local->Combat(false);
  local->CmdDeductHealth(loss);
  return survives;
}

void OnlineMatch::LeaveRounds() {
  Player* local = Local();
  if (!local) return;
  // Round 0 stands for being outside the rounds: ShopStep returns at once for such a player.
  local->CmdCurrentRound(0);
  local->m_Timer = Player::kIdle;
}

void OnlineMatch::Spectate(MapConfig&) {
  Player* local = Local();
  const auto& players = Player::combatPlayers(network_);
  if (!local || players.empty() || !players.front()) return;
  // The spectator joins at the layer after the first listed player's latest fight: if that record
  // shows combat round 6, the stored layer becomes 7.
  PlayerPrefs::SetInt(pref_keys::kLayer, players.front()->currentCombatRound + 1);
  local->spectating = true;
}

void OnlineMatch::ShowSpectatedCards(ShopConfig& shop) {
  std::vector<GameObject*> deployed = ShopConfig::Slots(shop.myCards);
  // The row is emptied before anything else, so no old cards stay on show when there is nobody to
  // watch.
  for (auto slot = deployed.rbegin(); slot != deployed.rend(); ++slot) ReturnSlot("MyCard", *slot);
  Player* local = Local();
  if (!local) return;
  const auto& players = Player::combatPlayers(network_);
  auto inMatch = [&](const Player* p) {
    return std::any_of(players.begin(), players.end(), [p](const engine::Ref<Player>& each) { return each.get() == p; });
  };
  // With nobody watched yet, the choice is the player's own last rival. After that the watched
  // player is kept for as long as it is in the match.
  Player* watched = !local->spectatingPlayer ? local->rivalPlayer.get()
                    : inMatch(local->spectatingPlayer.get()) ? local->spectatingPlayer.get()
                                                             : nullptr;
  // Otherwise the player with the most health is taken; the strict comparison keeps the earlier
  // one in the list on a tie.
  if (!watched)
    for (const auto& p : players)
      if (p && (!watched || p->health > watched->health)) watched = p.get();
  if (!watched) return;
  // Stored so that the next call, StartFight and SpawnRival all follow the same player.
  local->spectatingPlayer = watched;
  for (int k = Player::kCardPlaces; k >= 1; --k) {
    const int32_t id = watched->NetworkshowCardId(k);
    // An id of 0 is an empty place, so it is passed over without a warning.
    if (id <= 0) continue;
    if (!IsPeerCard(id)) {
      engine::Debug::LogWarning("The watched player shows card " + std::to_string(id) + ", which is no card");
      continue;
    }
    if (auto* card = SlotWidget<MyCard>(ShopConfig::TakeSlot("MyCard", shop.myCards))) {
      card->ID = id;
      card->cardInitialized();
    }
  }
}

void OnlineMatch::SpawnRival(GenerateNPC&) {
  Player* local = Local();
  if (!local) return;
  // A spectator faces the opponent of the player it watches, resolved from that player's
  // replicated reference; a fighting player faces the rival drawn in StartFight.
  Player* rival = local->spectating && local->spectatingPlayer ? local->spectatingPlayer->NetworkrivalPlayer_Server()
                                                               : local->rivalPlayer.get();
  if (!rival) {
    engine::Debug::LogWarning("The rival of this fight has left the match: nobody to fight");
    return;
  }
  // The rival's shop level becomes the damage that SurvivesLoss later feeds to LossOf. It is sent
  // before the hero check, so a loss has its price even when no unit can be spawned.
  local->CmdDamage(rival->shopLevel);
  if (!IsPeerHero(rival->playerId)) {
    engine::Debug::LogWarning("The rival's hero " + std::to_string(rival->playerId) + " is not a hero: nobody to fight");
    return;
  }
  std::vector<int32_t> cards;
  for (int k = 1; k <= Player::kCardPlaces; ++k) {
    const int32_t id = rival->NetworkcardId(k);
    if (id <= 0) continue;
    if (IsPeerCard(id))
      cards.push_back(id);
    else
      engine::Debug::LogWarning("The rival's card " + std::to_string(id) + " is no card: left out");
  }
  // The star level is held at 1 or more, whatever StarLevelOf gives for a rival without cards.
  GameObject* unit =
      TakeUnit(rival->playerId, RivalPoint(), "enemy", "star", std::max(1, StarLevelOf(cards)), nullptr);
  auto* record = unit ? unit->GetComponent<StatusInfo>() : nullptr;
  if (!record) return;
  // The cards go behind the skills the unit already has, and before the calls below that work on
  // the record.
  record->skillsList.insert(record->skillsList.end(), cards.begin(), cards.end());
  record->GetSkillsConfigList();
  record->SetPet();
  if (GameObject* shopObject = GameObject::FindWithTag("shopConfig"))
    if (auto* shop = shopObject->GetComponent<ShopConfig>()) shop->GetRivalSkillCards(*record, rival->playerName);
}

void OnlineMatch::SendCards(ShopConfig& shop) {
  const BattleList* list = shop.BattleList ? shop.BattleList->GetComponent<BattleList>() : nullptr;
  // With fewer than two rows in the battle list there is nobody to fight, so the run ends with the
  // game-over window instead of sending cards.
  if (!list || list->RowCount() < 2) {
    shop.ConcealShop();
    MapConfig::SetShown(shop.overGame_GameOver, true);
    return;
  }
  Player* local = Local();
  if (!shop.player || !local) return;
  local->SendCards();
  shop.GetSkillCards();
  shop.ConcealShop();
  // The ready text doubles as state: while it is shown, ShopStep calls StartFight instead of
  // running the shop.
  MapConfig::SetShown(shop.ReadyText, true);
}

void OnlineMatch::ShopStep(ShopConfig& shop) {
  Player* local = Local();
  if (!local || local->currentRound == 0) return;
  // The match is over for this player once its end window is up: the layer's countdown has nothing left to send,
  // and it would go on ticking over that window.
  if (Shown(shop.overGame_GameOver)) {
    MapConfig::SetShown(shop.preparationTimeText, false);
    return;
  }
  const auto& players = Player::combatPlayers(network_);
  const int32_t layer = Layer();

  if (local->spectating && players.size() >= 2 &&
      std::none_of(players.begin(), players.end(), [](const engine::Ref<Player>& p) { return static_cast<bool>(p); })) {
    if (GameObject* camera = GameObject::FindWithTag("MainCamera"))
      if (auto* map = camera->GetComponent<MapConfig>()) map->OnClickSpectating();
  }

  // The timer also holds marker values, so only what lies between 0 and 999 is shown and counted
  // down. The display drops the fraction: 29.4 appears as 29.
  const bool counting = local->m_Timer > 0 && local->m_Timer < 999;
  if (auto* countdown = shop.preparationTimeText.get()) {
    countdown->SetActive(counting);
    if (counting)
      if (auto* text = countdown->GetComponentInChildren<engine::Text>(true))
        text->set_text(std::to_string(static_cast<int32_t>(local->m_Timer)));
  }
  if (counting) local->m_Timer -= engine::Time::deltaTime();

  // Comparing floats exactly works here because EnterLayer assigned this same constant. The wait
  // goes on while no host record is known, since the preparation time is read from it.
  if (local->m_Timer == Player::kWaitingForPlayers && EveryoneEntered(layer))
    if (const Player* host = Player::GetServerPlayer(network_)) local->m_Timer = static_cast<float>(host->preparationTime);

  // A spectator sends no cards and has no ready text to wait for, so it tries to start the fight
  // at every step.
  if (Shown(shop.ReadyText) || local->spectating) {
    StartFight(shop, *local);
    return;
  }
  // The shop is left only when no card is being dragged; until then the expired timer stays as it
  // is and the test repeats at the next step.
  if (local->m_Timer <= 0 && !CardInHand(shop)) shop.StartGame();
}

void OnlineMatch::StartFight(ShopConfig& shop, Player& local) {
  const auto& players = Player::combatPlayers(network_);
  const int32_t layer = Layer();
  // The stored flag makes this ending happen once: it is set to "false" here, and later steps no
  // longer enter the branch.
  if (players.size() < 2 && PlayerPrefs::GetString(pref_keys::kStartFightingBattle) == "true") {
    shop.ConcealShop();
    MapConfig::SetShown(shop.overGame_GameOver, true);
    PlayerPrefs::SetString(pref_keys::kStartFightingBattle, "false");
    return;
  }
  if (!EveryoneSentCards(layer)) return;
  local.m_Timer = Player::kIdle;
  if (!local.spectating) {
    // Called for its side effect: it draws a random rival and stores it in local.rivalPlayer,
    // which the next line sends.
    Player::GetNonLocalPlayer(network_);
    local.CmdCurrentCombatRound(local.currentRound, local.rivalPlayer.get());
  } else {
    Player* watched = local.spectatingPlayer.get();
    // The host sets a player's combat round and rival in one command, so waiting for the round to
    // reach this layer also waits for the rival that belongs to it.
    if (!watched || watched->currentCombatRound != layer) return;
    watched->rivalPlayer = watched->NetworkrivalPlayer_Server();
    // A spectator comes here at every step; its own combat round, sent at the end of this method,
    // shows that the fight of this layer has already been started.
    if (local.currentCombatRound == layer) return;
    if (GameObject* camera = GameObject::FindWithTag("MainCamera"))
      if (auto* map = camera->GetComponent<MapConfig>()) map->SetSpectatingCards();
  }
  shop.ResetSkill();
  if (shop.status) shop.status->SetPet();
  shop.GetSkillCards();
  shop.ConcealShop();
  // The host copies the shown cards from the card fields it holds, so this has to follow the
  // sending of the cards.
  local.CmdSendShowCards();
  GameManager::config().startFighting = true;
  engine::Time::set_timeScale(static_cast<float>(shop.m_TimeScale));
  if (local.spectating) local.CmdCurrentCombatRound(local.spectatingPlayer->currentCombatRound, local.rivalPlayer.get());
}

}  // namespace game
