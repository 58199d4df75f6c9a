// The main menu's controller on the scene object tagged "MainScreen": at every arrival it starts the tutorial run
// (until the main tutorial is done) or opens the normal-mode start screen; it offers the five modes, the
// settings window, the two language buttons and the online room pages, and closes one level of its windows with
// the Escape key.
//
// A room is created or joined by a timed sequence: the networking layer must be active within 3 s of the start
// and the local connection must have its player within 5 s, else the attempt is given up (indicator hidden,
// layer stopped). Only one sequence runs at a time, and a room holds at most kMaxRoomPlayers players; both refusals
// are said in `roomMessage`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class CameraMove;
class NetworkManager;
class StartInterface;
class TutorialProgressManager;
class WorkshopItemsController;

class MainScreen : public engine::Component {
 public:
  static constexpr std::string_view kTag = "MainScreen";
  static constexpr int32_t kMaxRoomPlayers = 8;
  static constexpr float kActivationSeconds = 3;  // for the networking layer to become active
  static constexpr float kIdentitySeconds = 5;    // for the local connection's player, from the same start
  // Language rows of the two refusals.
  static constexpr int32_t kBusyRow = 935;
  static constexpr int32_t kRoomTooLargeRow = 936;
  static constexpr const char* kLogoChinese = "Arts/LOGO_Chinese";
  static constexpr const char* kLogoEnglish = "Arts/LOGO_English";
  // Tracking events of the two mode entries that send one.
  static constexpr const char* kTutorialEvent = "StartMainTutorial";
  static constexpr const char* kNormalEvent = "StartMainGame";

  engine::Ref<engine::GameObject> window_BG;   // dimming background behind the menu's windows
  engine::Ref<engine::GameObject> window_Set;  // settings window
  engine::Ref<engine::Image> logo;             // its picture follows the language
  engine::Ref<engine::GameObject> buttonList;  // the main button column
  engine::Ref<engine::GameObject> modeList;    // the mode choice panel
  engine::Ref<CameraMove> cameraMove;
  engine::Ref<engine::GameObject> startInterface;  // the start screen, carrying StartInterface
  engine::Ref<engine::GameObject> viewArchive;     // records window
  engine::Ref<engine::GameObject> page_Create_Room, page_Join_Room;
  engine::Ref<engine::InputField> steamIdInputField;     // the host's user id, on the join page
  engine::Ref<engine::InputField> InputPlayerCount;      // room size, on the creation page
  engine::Ref<engine::InputField> InputPreparationTime;  // seconds, on the creation page
  engine::Ref<engine::GameObject> load;                  // connecting indicator
  engine::Ref<engine::GameObject> light;                 // hidden while the start screen is open
  std::vector<engine::Ref<engine::GameObject>> archveButtonList;  // shown only for mode "normal"
  engine::Ref<engine::GameObject> tutorial;                       // tutorial panel of the menu
  engine::Ref<engine::GameObject> challengeMode;                  // the challenge mode's browser
  engine::Ref<engine::GameObject> saveFile_Window;                // opened from the browser
  engine::Ref<WorkshopItemsController> m_workshopItemsController;  // the browser, on challengeMode
  std::vector<engine::Ref<engine::GameObject>> loadingList;       // while one is active, Escape is ignored
  engine::Ref<engine::Text> roomMessage;  // says why a room attempt was refused

  void Start() override;
  void Update() override;  // the Escape key

  void OnClickTutorial();
  void OnClickNormalMode();
  void OnClickFastMode();
  void OnClickBattleMode();
  void OnClickChallengeMode();
  void OnChlickModeSelect();
  void OnClickSet();
  void OnClickCreateRoom();
  void OnClickJoinRoom();
  void OnClickCreateRoom_2();
  void OnClickJoinRoom_2();
  void OnClickChinese() { SetLanguage("chinese"); }
  void OnClickEnglish() { SetLanguage("english"); }
  void OnClickExit();
  // Closes one level: the item page over the save-file window, else that window (back to the browser), else a
  // room page or the browser (back to the modes), else every panel (and the main tutorial counts as done).
  void OnClickOther();
  void HideAll();
  // The logo, the button column and the light shown again (the start screen's way back).
  void ShowMainMenu();

  // A room sequence is running.
  bool roomBusy() const { return roomBusy_; }
  // The logo's picture for a language code.
  static const char* LogoFor(std::string_view language);
  // The start screen's component, or none.
  StartInterface* startScreen() const;

 private:
  void SetLanguage(const std::string& code);
  // `window` shown over the dimming background in place of the button column.
  void OpenWindow(const engine::Ref<engine::GameObject>& window);
  // "mode" written, the start screen shown, every menu panel and the light hidden.
  void OpenStartScreen(std::string_view mode, bool archiveButtons);
  TutorialProgressManager* progress() const;
  // False (said in roomMessage) while a sequence runs.
  bool ClaimRoomSequence();
  void SayRoom(int32_t languageRow);
  // The networking manager for an attempt, the indicator shown; none (logged, the attempt ended) without one.
  NetworkManager* RoomManager(std::string_view attempt);
  engine::Routine CreateRoom();
  engine::Routine JoinRoom();
  // Steps 3 to 5 of both sequences: waits for the layer and the local player, then opens the room page by
  // hiding `page`; a time limit missed hides the indicator and stops the layer.
  engine::Routine AwaitRoom(NetworkManager& manager, engine::Ref<engine::GameObject> page);
  void EndRoomSequence();

  bool roomBusy_ = false;
  float connectStartTime_ = 0;  // game time at which the attempt began
  bool identitySeen_ = false;
};

}  // namespace game
