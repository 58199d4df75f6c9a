// The battle list on the shop canvas: one row per player still in the match, the local player's first, with
// its name and health; the host may kick from a row and an eliminated player may pick whom to watch. The rows
// are made when the list is shown (every battle run start) and a row goes when its player leaves the match or
// the room; the victory banner shows, over the end windows, when the local player's row is the only one left, and
// hides with the list. When the link to the room is gone the list sends the player back to the main screen. The
// records are those of the registered match's networking instance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace engine {
class NetworkContext;
}

namespace game {

class Player;
class ShopConfig;

// One row of the battle list.
class PlayerShowBattle : public engine::Component {
 public:
  engine::Ref<Player> m_Player;
  engine::Ref<engine::GameObject> kickButton, spectatingButton;
  engine::Ref<engine::Text> nameText, healthText;
  int32_t maxNameLength = 10;

  // A name longer than maxNameLength characters: its first maxNameLength characters and "...". Characters are
  // whole code points, so a name is never cut inside one.
  std::string TruncateName(std::string_view name) const;
  void UpdateUI(const std::string& playerName, int32_t health);
  void OnClickKickButton();
  void OnClickSpectatingButton();

  void Update() override;
};

class BattleList : public engine::Component {
 public:
  static constexpr float kRowWidth = 250, kRowHeight = 40;
  static constexpr float kPadding = 5;  // between the panel's edges and its rows, above and below

  engine::Ref<ShopConfig> shopConfig;
  engine::Ref<engine::GameObject> content;           // parent of the rows
  engine::Ref<engine::GameObject> victoryText;       // the victory banner
  std::string playerShowBattle = "Prefabs/PlayerShowBattle";  // the row template

  // Rebuilds the rows: the local player's, then every other player in the match, in list order.
  void SetBattleList();
  // Rows still shown.
  std::size_t RowCount() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void AddRow(Player* player, bool kickable);
  // Stacks the rows from the top of the content, one under the other, and fits the list's panel to them.
  void LayOutRows();

  std::size_t laidOutRows_ = 0;  // the rows the last layout placed
};


}  // namespace game
