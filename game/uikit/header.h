// The top bar of a screen: the player's gold, gems, name, level and energy with their buttons, and whether the
// machine is off every network. The kit only holds the bar's parts for the screen that carries it; filling them
// is that screen's work, so the updates and the shop and profile openings below show nothing by themselves. One
// header per scene: a second one removes itself when it wakes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/network_interfaces.h"
#include "game/uikit/singleton_mono.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game::wjq::UI {

class Header : public SingletonMono<Header> {
 public:
  engine::Ref<engine::Text> goldTxt;
  engine::Ref<engine::Text> gemTxt;
  engine::Ref<engine::Text> nameUser;
  engine::Ref<engine::Text> levelUser;
  engine::Ref<engine::Image> fillLevel;
  engine::Ref<engine::Text> energyText;
  engine::Ref<engine::Text> timeRestoreText;
  engine::Ref<engine::Text> seqIdText;
  engine::Ref<engine::Button> addEnergyBtn;
  engine::Ref<engine::Button> addGoldBtn;
  engine::Ref<engine::Button> addGemBtn;
  engine::Ref<engine::Button> profileBtn;
  engine::Ref<engine::RectTransform> iconGem;
  engine::Ref<engine::RectTransform> iconGold;
  engine::Ref<engine::RectTransform> iconEnergy;
  int32_t MAX_PLAYER_LEVEL = 49;
  engine::Ref<engine::GameObject> uiDna;
  engine::Ref<engine::Text> dnaText;
  bool checkLevelUpFx = false;
  engine::Ref<engine::GameObject> notiEnergyHeader;
  // Where the header asks for the machine's interfaces: the system, unless a test scripts its own list.
  std::function<std::vector<engine::NetworkInterface>()> interfaces = engine::ListNetworkInterfaces;

  // True when the machine is on no network: no interface but loopback is up.
  bool checkInternet() const { return !engine::AnyNetworkUp(interfaces()); }

  void UpdateInfoUser() {}
  void UpdateEnergyUI() {}
  void ShowShopGold() {}
  void ShowShopGem() {}
  void ShowProfilePanel() {}
  void ShowDna() {}
  void HideDna() {}

  bool takesUpdates() const override { return false; }
};

}  // namespace game::wjq::UI
