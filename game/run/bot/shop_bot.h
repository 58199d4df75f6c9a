// The bot's fixed shop strategy, played only through the shop actions (the very code the card widgets call):
// take reward choices, deploy the strongest bench cards while the row has room (selling the weakest deployed
// card when a stronger one waits), buy what merges or fits a bond of the deployed cards, else fill the row with
// the highest tier, level the shop when gold allows after buying, and refresh a few times with gold to spare.
// One action per step, as a player's hand would: a step while the input lock runs waits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class ShopConfig;

class ShopBot {
 public:
  enum class Step { Acted, Waiting, Done };

  // The shop opened on a new layer: forget what the last one refused.
  void Open();
  // The next action; Done when the bot has nothing more to do in this shop.
  Step Next(ShopConfig& shop);

  // Most paid refreshes in one shop.
  static constexpr int kMaxRefreshes = 30;
  // The bench the bot keeps for spare cards bought with gold left over after leveling.
  static constexpr int32_t kSpareBench = 6;

 private:
  // Each is set when the shop refused that kind of action, so the bot does not ask again in this shop.
  bool chooseRefused_ = false, buyRefused_ = false, deployRefused_ = false, sellRefused_ = false, levelRefused_ = false,
       refreshRefused_ = false;
  int refreshes_ = 0;

  Step Took(bool acted, bool& refusedFlag);
  Step Refreshed(ShopConfig& shop);
};

// What the bot weighs in a card (its tables' rows).
struct BotCard {
  int32_t id = 0;
  int32_t tier = 0;                // the shop tier whose pool lists its family; 0 when no pool does (no card, helpers)
  int32_t strength = 0;            // its star weight: "star" x (grade + 1)
  bool reward = false;             // a reward card ("attackType" "threeEven"), consumed rather than deployed
  std::vector<std::string> bonds;  // "kizuna1".."kizuna3", empty cells left out
};
BotCard DescribeCard(int32_t id);

}  // namespace game
