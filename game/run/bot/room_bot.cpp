/*
 * Takes one process through an online room by polling. Open starts the host or guest side, then
 * Step is called repeatedly and moves on through flags that stay set once reached: record seen,
 * ready, in the match. Step returns false both while waiting and on failure, so its caller must
 * look at `error`. After the match MayQuit is polled before Leave. Time limits use real time.
 */
#include "game/run/bot/room_bot.h"

#include <algorithm>
#include <chrono>

#include "engine/io/prefs.h"
#include "game/meta/pref_keys.h"
#include "game/online/player.h"
#include "game/online/room_rules.h"

namespace game {

namespace {

// The steady clock does not jump when the system time is changed. Its zero point is arbitrary, so
// only differences between two calls mean anything.
double WallNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string Seconds(double s) { return std::to_string(static_cast<int>(s)) + " s"; }

}  // namespace

engine::NetworkContext* RoomBot::network() const { return manager_ ? &manager_->network() : nullptr; }

bool RoomBot::Open(const OnlineSetup& setup, std::string& error) {
  setup_ = setup;
  manager_ = NetworkManager::Find();
  if (!manager_) {
    error = "the game has no networking manager";
    return false;
  }
  openedAt_ = WallNow();
  if (setup.hosting()) {
    engine::PlayerPrefs::SetInt(pref_keys::kBattlePreparationTime, setup.preparationSeconds);
    manager_->maxConnections = setup.hostPlayers;
    manager_->hostPort = setup.port;
    manager_->bindAddress = "127.0.0.1";
    if (!manager_->StartHost()) error = "cannot open a room on 127.0.0.1:" + std::to_string(setup.port) + " (the log says why)";
  } else {
    manager_->networkAddress = setup.join;
    if (!manager_->StartClient()) error = "cannot join \"" + setup.join + "\" (the log says why)";
  }
  // Success is read from the text, so `error` must be empty when Open is called.
  return error.empty();
}

bool RoomBot::Connected() const {
  engine::NetworkContext* net = network();
  return net && net->isActive() && Player::GetLocalPlayer(*net);
}

bool RoomBot::Step(std::string& error) {
  engine::NetworkContext* net = network();
  const double waited = WallNow() - openedAt_;
  Player* local = net ? Player::GetLocalPlayer(*net) : nullptr;
  if (!local) {
    // Without a record, `hadRecord_` separates a room that was lost from one not entered yet; the
    // latter is an error only once the network is inactive.
    if (hadRecord_ || !net || !net->isActive()) {
      error = hadRecord_ ? "the room was lost before the match began" : "the room cannot be reached";
      return false;
    }
    if (!setup_.hosting() && waited > kJoinSeconds) error = "the room did not answer within " + Seconds(kJoinSeconds);
    return false;
  }
  hadRecord_ = true;
  // Counted from Open and checked even after joining the match, so it also limits the wait for the
  // others' heroes.
  if (waited > kRoomSeconds) {
    error = "the match did not start within " + Seconds(kRoomSeconds);
    return false;
  }
  const auto& players = Player::allPlayers(*net);
  if (setup_.hosting()) {
    if (static_cast<int32_t>(players.size()) == setup_.hostPlayers && RoomRules::StartRuleHolds(*net))
      RoomRules::StartMatch(*net);
  } else if (!readied_) {
    readied_ = RoomRules::ToggleReady(*net);
  }
  if (!joinedMatch_) joinedMatch_ = RoomRules::FollowIntoMatch(*net);
  if (!joinedMatch_) return false;
  // A player picks a hero before the run begins, long enough for the others to follow; the bot waits for them.
  return std::all_of(players.begin(), players.end(), [](const engine::Ref<Player>& p) { return !p || p->combat; });
}

bool RoomBot::MayQuit() {
  engine::NetworkContext* net = network();
  if (!setup_.hosting() || !net || !net->isActive()) return true;
  // The first call starts the clock. If that is at 200 s and a guest stays, the host may quit just
  // after 230 s.
  if (closingSince_ == 0) closingSince_ = WallNow();
  return Player::allPlayers(*net).size() <= 1 || WallNow() - closingSince_ > kCloseSeconds;
}

void RoomBot::Leave() {
  if (!manager_) return;
  if (setup_.hosting())
    manager_->StopHost();
  else
    manager_->StopClient();
}

}  // namespace game
