// The bot that plays a whole run for tests, benchmarks and balance: a component on a persistent object. It
// boots like the game (splash, loading, main screen), starts the run through the start screen with its mode and
// hero, and then on every layer waits for the shop to open, plays ShopBot's strategy (waiting `thinkSeconds`
// before each action when the setup asks for it), sets the speed factor 4 as a player would and presses start; on the end windows it uses a revive when one is held, else the run is over.
// It prints one line per layer (layer n of N, gold, shop level, deployed cards, outcome, game time of the fight)
// and at the end the layer reached and the records the run wrote, and stops with a message when the run stalls.
// Watching (`setup.watchOnly`), it starts the run and leaves its shops and end windows to a person: it says where
// each shop's parts are on screen once it opens, and prints each layer's line.
//
// In an online match (mode "battle", `setup.online`) it first opens or joins the room (RoomBot); on each layer it
// shops until the room's countdown sends its cards, watches the others once it is out while some still fight,
// and ends when the match is over for it: won, out, or the room lost (a failure, like a stall).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/run/bot/autoplay_setup.h"
#include "game/run/bot/room_bot.h"
#include "game/run/bot/shop_bot.h"

namespace game {

class MapConfig;
class ShopConfig;

struct AutoplayLayer {
  int32_t layer = 0;
  int32_t gold = 0;            // the purse when the shop opened (help included)
  int32_t shopLevel = 0;       // when the fight started
  std::vector<int32_t> cards;  // the deployed row, first card first
  bool won = false;
  double fightSeconds = 0;  // game time from the start button to the decision
  double wallSeconds = 0;   // real time of the whole layer, shop and fight (benchmarks)
};

struct AutoplayReport {
  std::vector<AutoplayLayer> layers;  // in the order played; a revived layer appears again
  int32_t lastLayer = 0;              // the last layer fought
  int32_t layerReached = 0;           // the highest layer won
  std::string end;                    // how the run ended, for the player
  bool stalled = false;
  int32_t revivesUsed = 0;
  // The records the run left: the save slot's boss records, "maxLayer" and "GameOver", and character progress.
  std::vector<std::pair<std::string, std::string>> records;
  double gameSeconds = 0;  // game time from the run start to its end
};

class Autoplay : public engine::Component {
 public:
  AutoplaySetup setup;

  // The persistent bot object ("Autoplay") playing `setup`, made before the first scene loads.
  static Autoplay* Create(AutoplaySetup setup);
  // True when the last bot of this program run gave up: the run stalled or its online room was lost.
  static bool LastRunFailed();

  void Update() override;

  bool over() const { return phase_ == Phase::Over; }
  const AutoplayReport& report() const { return report_; }

  // The last layer of the run in `mode` (0 in a match: it goes on until one player is left).
  static int32_t LastLayerOf(const std::string& mode);

 private:
  enum class Phase { Booting, Room, Playing, Closing, Over };
  // A battle-mode layer waits after shopping for the countdown to send the cards; a player out of the match
  // watches the others.
  enum class LayerState { WaitingForShop, Shopping, WaitingForFight, Fighting, Decided, Spectating };

  void StartRun();
  void Play(ShopConfig& shop);
  void OpenShop(ShopConfig& shop, const MapConfig& map);
  void PlayShop(ShopConfig& shop);
  void WatchShop(ShopConfig& shop);
  void StartFight(ShopConfig& shop);
  void FightStarted(const ShopConfig& shop);
  void Decide(const MapConfig& map);
  void AnswerEndWindows(ShopConfig& shop);
  // The end windows of a battle-mode layer; false when none is shown yet.
  bool AnswerMatchWindows(ShopConfig& shop);
  void StepRoom();
  bool Online() const { return setup.online.has_value(); }
  // The clock stalls are judged by: game time, or real time in a match.
  double ProgressNow() const;
  void Finish(std::string end, bool stalled = false);
  void Print(const std::string& line) const;
  std::string LayerLine(const AutoplayLayer& layer) const;
  // " of N" after a layer number, for the modes with a last layer.
  std::string OfLast() const;
  std::string ShopLine(const ShopConfig& shop) const;

  Phase phase_ = Phase::Booting;
  LayerState layerState_ = LayerState::WaitingForShop;
  engine::Ref<ShopConfig> shop_;
  engine::Ref<MapConfig> map_;
  ShopBot bot_;
  RoomBot room_;
  AutoplayLayer current_;
  AutoplayReport report_;
  double runStart_ = 0, lastProgress_ = 0, fightStart_ = 0, layerWallStart_ = 0;
  double nextActionAt_ = 0;  // game time before which the bot thinks rather than acts
  bool shopLinePrinted_ = false;
};

}  // namespace game
