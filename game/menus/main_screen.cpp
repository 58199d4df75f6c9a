/*
 * Switches the menu's panels on and off and runs the online room attempts. The mode entries store
 * the chosen mode and go on to the start screen, which gets callbacks to show or hide the menu
 * again. Which window is open is not stored: the closing code reads it from the panels' active
 * state. A room attempt first claims the busy flag, then runs as a coroutine that checks the
 * input, starts the network layer and waits for it, and each way out of it must release the flag.
 */
#include "game/menus/main_screen.h"

#include <cstdint>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/io/printable_text.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_file_window.h"
#include "game/meta/start_interface.h"
#include "game/meta/tutorial_progress_manager.h"
#include "game/online/network_manager.h"
#include "game/online/network_manager_ui.h"
#include "game/online/room_config.h"
#include "game/online/workshop_items_controller.h"
#include "game/run/camera_move.h"
#include "game/sdk/z_tracking_manager.h"

namespace game {

namespace {

// An empty reference is skipped, so callers can pass panels that a scene does not have.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

void Track(const char* event) {
  if (ZTrackingManager* tracking = ZTrackingManager::Instance()) tracking->LogEvent(event);
}

// Looked up by tag at each call, so no pointer to the shop object is kept between calls.
engine::GameObject* ShopObject() { return engine::GameObject::FindWithTag("shopConfig"); }

}  // namespace

// Any code other than "chinese" gets the English logo.
const char* MainScreen::LogoFor(std::string_view language) {
  return language == "chinese" ? kLogoChinese : kLogoEnglish;
}

StartInterface* MainScreen::startScreen() const {
  return startInterface ? startInterface->GetComponent<StartInterface>() : nullptr;
}

TutorialProgressManager* MainScreen::progress() const {
  engine::GameObject* shop = ShopObject();
  return shop ? shop->GetComponent<TutorialProgressManager>() : nullptr;
}

// Brings back what OpenStartScreen() took away: the logo and buttons hidden through HideAll(), and
// the light it hides itself.
void MainScreen::ShowMainMenu() {
  if (logo) logo->gameObject()->SetActive(true);
  Show(buttonList, true);
  Show(light, true);
}

void MainScreen::Start() {
  // The start screen gets its camera and callbacks before the choice below, because both branches
  // go on to use it.
  if (StartInterface* screen = startScreen()) {
    screen->cameraMove = cameraMove;
    // The callbacks hold a Ref and test it instead of capturing a bare `this`, so a call made
    // after this component is gone does nothing.
    screen->showMainMenu = [self = engine::Ref<MainScreen>(this)] {
      if (self) self->ShowMainMenu();
    };
    screen->hideMainMenu = [self = engine::Ref<MainScreen>(this)] {
      if (self) self->HideAll();
    };
  }
  // With no progress component the tutorial counts as not done, and the tutorial branch runs.
  const TutorialProgressManager* tutorialProgress = progress();
  if (tutorialProgress && tutorialProgress->GetBool(TutorialProgressManager::kMainTutorialDone)) {
    if (logo) logo->gameObject()->SetActive(true);
    OnClickNormalMode();
    return;
  }
  Show(buttonList, false);
  Show(window_BG, true);
  OnClickTutorial();
}

void MainScreen::Update() {
  // An open drop-down list takes the press: it closes itself and leaves its window open.
  if (!engine::Input::GetKeyDown(engine::keys::Escape) || engine::Dropdown::EscapeClosesAList()) return;
  for (const auto& indicator : loadingList)
    if (Shown(indicator)) return;
  // The three checks from here on are independent: one press acts on the menu window, the start
  // screen and the room page, each if it is showing when its turn comes.
  if (Shown(window_BG)) OnClickOther();
  if (StartInterface* screen = startScreen(); screen && Shown(startInterface)) {
    if (Shown(screen->window_BG))
      screen->OnClickOther();
    else
      screen->OnClickReturn();
  }
  if (NetworkManagerUI* room = NetworkManagerUI::Find(); room && Shown(room->page_Room))
    if (auto* page = room->page_Room->GetComponent<RoomConfig>()) page->OnClickClose();
}

void MainScreen::OnClickTutorial() {
  Track(kTutorialEvent);
  engine::PlayerPrefs::SetString(pref_keys::kMode, pref_keys::kModeTutorial);
  if (logo) logo->gameObject()->SetActive(false);
  Show(buttonList, false);
  StartInterface* screen = startScreen();
  if (!screen) {
    engine::Debug::LogError("MainScreen: there is no start screen to start the tutorial with.");
    return;
  }
  screen->Initialized();
  // Both names are set after Initialized() and before StartGame(), so the run starts under the
  // tutorial's name and not one picked on the screen.
  screen->playerName = screen->selectPlayerName = "tutorial";
  screen->StartGame();
}

void MainScreen::OpenStartScreen(std::string_view mode, bool archiveButtons) {
  engine::PlayerPrefs::SetString(pref_keys::kMode, mode);
  Show(startInterface, true);
  // HideAll() does not touch the start screen, so showing that first is no conflict. The light is
  // not in its list either and is hidden separately.
  HideAll();
  Show(light, false);
  for (const auto& button : archveButtonList) Show(button, archiveButtons);
}

void MainScreen::OnClickNormalMode() {
  Track(kNormalEvent);
  // OpenStartScreen() writes the same value again; writing it here too means the mode is already
  // in place while the camera moves and the slots load.
  engine::PlayerPrefs::SetString(pref_keys::kMode, pref_keys::kModeNormal);
  if (cameraMove) cameraMove->MoveCameraToB();
  // The slots load before the start screen opens, so whatever it reads from them is already there.
  if (engine::GameObject* shop = ShopObject())
    if (auto* slots = shop->GetComponent<PlayerPrefEx>()) slots->LoadFromJson();
  OpenStartScreen(pref_keys::kModeNormal, true);
  Show(buttonList, false);
}

void MainScreen::OnClickFastMode() {
  engine::PlayerPrefs::SetString(pref_keys::kMode, pref_keys::kModeFast);
  if (cameraMove) cameraMove->StartCameraMoveToB();
  OpenStartScreen(pref_keys::kModeFast, false);
}

void MainScreen::OnClickBattleMode() {
  engine::PlayerPrefs::SetString(pref_keys::kMode, pref_keys::kModeBattle);
  if (cameraMove) cameraMove->StartCameraMoveToB();
  OpenStartScreen(pref_keys::kModeBattle, false);
}

// Other windows are not closed here. A caller that replaces one window with another calls
// OnClickOther() first.
void MainScreen::OpenWindow(const engine::Ref<engine::GameObject>& window) {
  Show(window, true);
  Show(buttonList, false);
  Show(window_BG, true);
}

void MainScreen::OnClickChallengeMode() {
  // Coming from the mode list, this closes it but also brings back the button column and hides the
  // background, which is why both are set again below. It also marks the main tutorial as done.
  OnClickOther();
  Show(challengeMode, true);
  if (m_workshopItemsController) m_workshopItemsController->RefreshWorkshopItems();
  Show(buttonList, false);
  Show(window_BG, true);
}

void MainScreen::OnChlickModeSelect() { OpenWindow(modeList); }

void MainScreen::OnClickSet() { OpenWindow(window_Set); }

void MainScreen::OnClickCreateRoom() {
  OnClickOther();
  OpenWindow(page_Create_Room);
}

void MainScreen::OnClickJoinRoom() {
  OnClickOther();
  OpenWindow(page_Join_Room);
}

void MainScreen::HideAll() {
  // The challenge browser, the tutorial panel, the start screen and the light are not in this
  // list; code that wants them hidden must do so itself.
  for (const auto* panel : {&page_Create_Room, &page_Join_Room, &window_Set, &modeList, &buttonList, &window_BG,
                            &saveFile_Window})
    Show(*panel, false);
  if (logo) logo->gameObject()->SetActive(false);
}

// The levels are tested from the top down, and each but the last returns, so one call closes one
// level. From an item page it takes four calls to reach the main menu: item page, save-file
// window, browser, then mode list.
void MainScreen::OnClickOther() {
  if (Shown(saveFile_Window)) {
    // The item page open over the details is a level of its own.
    if (auto* details = saveFile_Window->GetComponent<SaveFile_Window>(); details && Shown(details->recordsWindow)) {
      Show(details->recordsWindow, false);
      return;
    }
    Show(saveFile_Window, false);
    Show(challengeMode, true);
    return;
  }
  if (Shown(page_Create_Room) || Shown(page_Join_Room) || Shown(challengeMode)) {
    Show(challengeMode, false);
    Show(page_Create_Room, false);
    Show(page_Join_Room, false);
    // Opening the mode list keeps the background on and the buttons hidden, so the next call falls
    // through to the last level below.
    OnChlickModeSelect();
    return;
  }
  Show(window_Set, false);
  Show(modeList, false);
  Show(buttonList, true);
  Show(window_BG, false);
  Show(tutorial, false);
  // Start() tests this same flag to choose between the tutorial and normal mode.
  if (TutorialProgressManager* tutorialProgress = progress())
    tutorialProgress->SetBool(TutorialProgressManager::kMainTutorialDone, true);
}

void MainScreen::OnClickExit() { engine::Application::Quit(); }

void MainScreen::SetLanguage(const std::string& code) {
  Language::ChangeLanguage(code);
  if (logo) logo->sprite = LogoFor(code);
}

void MainScreen::SayRoom(int32_t languageRow) {
  const GameManager& config = GameManager::config();
  const std::string& message = MyReadCSV::FindInList(config.languageList, languageRow, config.language);
  if (roomMessage) {
    roomMessage->set_text(message);
    roomMessage->gameObject()->SetActive(true);
  }
  // Logged as well as shown, so the refusal leaves a trace even when `roomMessage` is not set.
  engine::Debug::LogWarning("MainScreen: " + message);
}

bool MainScreen::ClaimRoomSequence() {
  if (roomBusy_) {
    SayRoom(kBusyRow);
    return false;
  }
  // Takes away the refusal left by an earlier attempt.
  if (roomMessage) roomMessage->gameObject()->SetActive(false);
  // Set before the coroutine is started, so a second click is refused even in the same frame. From
  // here each way out of the sequence must reach EndRoomSequence(), or every later attempt is
  // refused as busy.
  roomBusy_ = true;
  return true;
}

// Also serves attempts that end before the indicator was shown; hiding it then changes nothing.
void MainScreen::EndRoomSequence() {
  Show(load, false);
  roomBusy_ = false;
}

void MainScreen::OnClickCreateRoom_2() {
  if (ClaimRoomSequence()) StartCoroutine(CreateRoom());
}

void MainScreen::OnClickJoinRoom_2() {
  if (ClaimRoomSequence()) StartCoroutine(JoinRoom());
}

NetworkManager* MainScreen::RoomManager(std::string_view attempt) {
  NetworkManager* manager = NetworkManager::Find();
  if (!manager) {
    engine::Debug::LogError("MainScreen: there is no networking manager to " + std::string(attempt) + " with.");
    // The sequence is already ended when null comes back, so callers only have to return.
    EndRoomSequence();
    return nullptr;
  }
  Show(load, true);
  return manager;
}

engine::Routine MainScreen::CreateRoom() {
  int32_t count = 0, seconds = 0;
  const bool parsed = InputPlayerCount && InputPreparationTime &&
                      engine::numbers::TryParseInt32(InputPlayerCount->text(), count) &&
                      engine::numbers::TryParseInt32(InputPreparationTime->text(), seconds);
  // Text that does not parse, fewer than 2 players or less than 1 second ends the attempt before
  // any networking starts. A count of 2 to 8 goes on; 9 is refused below with a message.
  if (!parsed || count < 2 || seconds < 1) {
    EndRoomSequence();
    co_return;
  }
  if (count > kMaxRoomPlayers) {
    SayRoom(kRoomTooLargeRow);
    EndRoomSequence();
    co_return;
  }
  NetworkManager* manager = RoomManager("open a room");
  if (!manager) co_return;
  // The room size and the preparation time are stored before StartHost(), so they are in place
  // when hosting begins.
  manager->maxConnections = count;
  engine::PlayerPrefs::SetInt(pref_keys::kBattlePreparationTime, seconds);
  manager->StartHost();
  co_await AwaitRoom(*manager, page_Create_Room);
}

engine::Routine MainScreen::JoinRoom() {
  const std::string typed = steamIdInputField ? steamIdInputField->text() : std::string();
  uint64_t id = 0;
  if (!engine::numbers::TryParseUInt64(typed, id)) {
    // The typed text goes through PrintableText() because it can hold any characters and ends up
    // in the log.
    engine::Debug::LogError("Invalid Steam ID: " + engine::PrintableText(typed));
    EndRoomSequence();
    co_return;
  }
  NetworkManager* manager = RoomManager("join a room");
  if (!manager) co_return;
  // The address is written from the parsed number, not the typed text, so only digits reach the
  // network layer. It must be set before StartClient().
  manager->networkAddress = std::to_string(id);
  manager->StartClient();
  co_await AwaitRoom(*manager, page_Join_Room);
}

engine::Routine MainScreen::AwaitRoom(NetworkManager& manager, engine::Ref<engine::GameObject> page) {
  // The manager can be destroyed during a wait, so the plain reference is used only here, and
  // `alive` is tested after each frame. `page` is a Ref held by value for the same reason.
  engine::Ref<NetworkManager> alive(&manager);
  // Both time limits count from this moment: if the layer becomes active after 2 seconds, 3
  // seconds remain for the player to appear.
  connectStartTime_ = engine::Time::time();
  identitySeen_ = false;
  auto elapsed = [this] { return engine::Time::time() - connectStartTime_; };
  // Hosting and joining share this way out. It stops the layer if the manager still exists and
  // frees the busy flag in either case.
  auto giveUp = [this, &alive] {
    if (alive) alive->StopHost();
    EndRoomSequence();
  };
  // Activity is tested before the time, so a layer that becomes active in the very frame that
  // passes the limit still counts. A vanished manager gives up at once instead of waiting out the
  // 3 seconds.
  while (!alive || !alive->isNetworkActive()) {
    if (!alive || elapsed() > kActivationSeconds) {
      giveUp();
      co_return;
    }
    co_await engine::NextFrame();
  }
  while (elapsed() < kIdentitySeconds) {
    if (!alive) {
      giveUp();
      co_return;
    }
    engine::NetworkContext& network = alive->network();
    // A connection alone is not enough; the local player's record must exist too before the room
    // page may open.
    if (network.isConnected() && network.localRecord()) {
      identitySeen_ = true;
      break;
    }
    co_await engine::NextFrame();
  }
  // Reached without the player only when the 5 seconds ran out, since a vanished manager has
  // already returned above.
  if (!identitySeen_) {
    giveUp();
    co_return;
  }
  Show(page, false);
  Show(window_BG, false);
  EndRoomSequence();
  if (NetworkManagerUI* room = NetworkManagerUI::Find()) Show(room->page_Room, true);
  // Clears the logo and the remaining menu panels. The room page belongs to NetworkManagerUI and
  // is not in HideAll()'s list, so it stays open.
  HideAll();
}

}  // namespace game
