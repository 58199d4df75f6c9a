// What a run in mode "battle" asks of the online match, in one narrow interface: the run driver, the spawner
// and the shop call these hooks at the points where the battle mode differs, and the online layer registers
// the match that answers them. With no match registered (no room), a run in mode "battle" goes back to the main
// screen at its first layer, as it does when the link to the room is lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class NetworkContext;
}

namespace game {

class MapConfig;
class GenerateNPC;
class ShopConfig;

class BattleMatch {
 public:
  virtual ~BattleMatch() = default;

  // The match of this program run, or null outside an online room.
  static BattleMatch* Current();
  // Registers the match (null: none). The caller keeps it alive while it is registered.
  static void SetCurrent(BattleMatch* match);

  // The room's networking instance, whose player records the battle list shows; null when the match is not
  // played over one (a test's).
  virtual engine::NetworkContext* Network() const = 0;
  // The local player watches the others (it is out of the fight).
  virtual bool IsSpectating() const = 0;
  // Players still fighting.
  virtual int32_t CombatPlayerCount() const = 0;
  // The hero NpcConfig id to spawn for a spectator (the watched player's), or nothing when nobody is watched.
  virtual std::optional<int32_t> SpectatedHeroId() const = 0;
  // The watched player's name for the hero's skill bar while spectating, else empty.
  virtual std::string SpectatedPlayerName() const = 0;

  // Layer start: the local player tells the room its layer and waits for every player to reach it.
  virtual void EnterLayer(int32_t layer) = 0;
  // The hero died: sends the health lost. True when the player survives it and goes on to the next layer,
  // false when it is out of the match (it leaves the fight).
  virtual bool SurvivesLoss(int32_t layer) = 0;
  // The restart button: the local player leaves the match's rounds (it goes idle).
  virtual void LeaveRounds() = 0;
  // The spectate button and the shop's countdown: watch the players still fighting.
  virtual void Spectate(MapConfig& map) = 0;
  // Shows the watched player's deployed cards in the deployed row.
  virtual void ShowSpectatedCards(ShopConfig& shop) = 0;

  // The first fight frame: the rival built from its player's hero and cards.
  virtual void SpawnRival(GenerateNPC& spawner) = 0;
  // The start button of mode "battle": the local cards are sent to the room.
  virtual void SendCards(ShopConfig& shop) = 0;
  // The shop's per-frame step of mode "battle" (countdown, readiness, the fight start).
  virtual void ShopStep(ShopConfig& shop) = 0;
};

}  // namespace game
