/*
 * Decides from the replicated flags when a match may start and who joins it, sending each change
 * as a command on the local record.
 */
#include "game/online/room_rules.h"

#include "game/online/player.h"

namespace game::RoomRules {

namespace {

// Into the match: in it, no cards of an earlier match, full health, and not watching anybody.
void JoinMatch(Player& local) {
  local.Combat(true);
  local.CmdInitialRound();
  local.spectating = false;
  local.CmdHealth(Player::kStartHealth);
}

}  // namespace

bool StartRuleHolds(engine::NetworkContext& network) {
  const auto& players = Player::allPlayers(network);
  if (players.size() < 2) return false;
  for (const auto& p : players) {
    if (!p) continue;
    if (p->combat) return false;
    if (!p->m_isServer && !p->ready) return false;
  }
  return true;
}

bool StartMatch(engine::NetworkContext& network) {
  Player* local = Player::GetLocalPlayer(network);
  if (!local || !local->m_isServer || !StartRuleHolds(network)) return false;
  // The host needs the flag too: FollowIntoMatch gives true only for a record that is both in
  // combat and ready.
  local->Ready(true);
  JoinMatch(*local);
  return true;
}

bool ToggleReady(engine::NetworkContext& network) {
  Player* local = Player::GetLocalPlayer(network);
  if (!local) return false;
  const bool asked = !local->ready;
  local->Ready(asked);
  return asked;
}

bool FollowIntoMatch(engine::NetworkContext& network) {
  Player* local = Player::GetLocalPlayer(network);
  const Player* host = Player::GetServerPlayer(network);
  if (!local || !host) return false;
  // The host applies these commands to its copy, so `combat` may still read false below; the join
  // is then sent again on later frames.
  if (host->combat && local->ready) JoinMatch(*local);
  if (!(local->combat && local->ready)) return false;
  local->Ready(false);
  return true;
}

}  // namespace game::RoomRules
