// The room page: the room's id and head count, the host's start button (armed while the start rule holds) and
// the guests' ready button, the copy and close buttons. Every frame it follows the room: when the host has
// started the match and this player is ready, it joins, and once it is in the match the game switches to mode
// "battle" (the main screen's battle entry) and the page hides. When the link to the room is gone it closes.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class NetworkContext;
}

namespace game {

class RoomConfig : public engine::Component {
 public:
  static constexpr int32_t kRoomIdRow = 125, kReadyRow = 128, kCancelRow = 129;

  uint64_t steamID = 0;
  engine::Ref<engine::Text> roomID_Text, playerCountText;
  engine::Ref<engine::GameObject> startgame_Button;
  engine::Ref<engine::Image> startgame_Button_Color;
  bool startgame_Button_Bool = false;
  engine::Ref<engine::GameObject> ready_Button;
  engine::Ref<engine::Image> ready_Button_Color;
  engine::Ref<engine::Text> ready_Button_Text;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void OnClickReady();
  void OnClickStartGame();
  void OnClickCopy();
  void OnClickClose();

 private:
  void SetUpButtons();
  void ShowReady(bool asked);
};

}  // namespace game
