// The battle mode's run over the room's player records: what the run driver, the spawner and the shop ask of
// an online match (BattleMatch), answered from the records of one instance of the networking layer. The
// networking manager registers one while its room runs.
//
// A layer of a match, for the local player: it enters the layer (currentRound) and waits until every player in
// the match has; the host's preparation time counts down; its cards go out (round); once every player's cards
// are in, it draws a rival among the others and fights a copy of that player's hero and cards on its own map.
// A lost fight costs the rival's shop level, plus the layer above 10; a loss that reaches the health left takes
// the player out of the match, and it may then watch the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/net/network_context.h"
#include "game/run/battle_match.h"

namespace game {

class Player;

class OnlineMatch : public BattleMatch {
 public:
  explicit OnlineMatch(engine::NetworkContext& network) : network_(network) {}

  // Every player in the match has entered `layer` / has sent its cards for it (also when nobody is left in it):
  // the two waits of a layer. A player who leaves the room leaves the match, and no longer holds them up.
  bool EveryoneEntered(int32_t layer) const;
  bool EveryoneSentCards(int32_t layer) const;

  // The health a lost fight costs: the rival's shop level (the record's `damage`), plus the layer above 10.
  static int32_t LossOf(int32_t damage, int32_t layer);

  engine::NetworkContext* Network() const override { return &network_; }
  bool IsSpectating() const override;
  int32_t CombatPlayerCount() const override;
  std::optional<int32_t> SpectatedHeroId() const override;
  std::string SpectatedPlayerName() const override;

  void EnterLayer(int32_t layer) override;
  bool SurvivesLoss(int32_t layer) override;
  void LeaveRounds() override;
  void Spectate(MapConfig& map) override;
  void ShowSpectatedCards(ShopConfig& shop) override;

  void SpawnRival(GenerateNPC& spawner) override;
  void SendCards(ShopConfig& shop) override;
  void ShopStep(ShopConfig& shop) override;

 private:
  Player* Local() const;
  // The fight start, once every player's cards are in (this frame waits while they are not).
  void StartFight(ShopConfig& shop, Player& local);

  engine::NetworkContext& network_;
};

}  // namespace game
