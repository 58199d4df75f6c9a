/*
 * Drives the room page by polling: each frame it looks up the local and the host's record afresh,
 * writes the id and head count, lets RoomRules move a ready player into the match, then refreshes
 * the buttons. Presses of ready and start go through RoomRules, which sends the commands. Between
 * frames the page keeps the host's id for the copy button and the start rule's result for the
 * start button.
 */
#include "game/online/room_config.h"

#include <string>

#include "engine/platform/clipboard.h"
#include "game/data/language.h"
#include "game/menus/main_screen.h"
#include "game/online/network_manager.h"
#include "game/online/player.h"
#include "game/online/room_rules.h"

namespace game {

namespace {

using engine::GameObject;

// The tint of an armed start button and of a ready button not yet pressed.
const engine::Color kArmed(1, 70 / 255.0f, 61 / 255.0f, 1);

void SetShown(const engine::Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

engine::NetworkContext* Room() {
  NetworkManager* manager = NetworkManager::Find();
  return manager ? &manager->network() : nullptr;
}

MainScreen* FindMainScreen() {
  GameObject* go = GameObject::FindWithTag(std::string(MainScreen::kTag));
  return go ? go->GetComponent<MainScreen>() : nullptr;
}

}  // namespace

void RoomConfig::Start() { SetUpButtons(); }

void RoomConfig::OnEnable() { SetUpButtons(); }

// Runs from both Start and OnEnable, so reopening the page resets it; without a local record this
// process is shown the guest's button.
void RoomConfig::SetUpButtons() {
  engine::NetworkContext* network = Room();
  const Player* local = network ? Player::GetLocalPlayer(*network) : nullptr;
  const bool host = local && local->m_isServer;
  SetShown(startgame_Button, host);
  SetShown(ready_Button, !host);
  ShowReady(false);
}

// The ready button as a press of it asks: armed with "Ready" before, white with "Cancel" once asked.
void RoomConfig::ShowReady(bool asked) {
  if (ready_Button_Color) ready_Button_Color->color = asked ? engine::Color::white() : kArmed;
  if (ready_Button_Text) ready_Button_Text->set_text(Language::RowText(asked ? kCancelRow : kReadyRow));
}

void RoomConfig::Update() {
  NetworkManager* manager = NetworkManager::Find();
  engine::NetworkContext* network = manager ? &manager->network() : nullptr;
  Player* local = network ? Player::GetLocalPlayer(*network) : nullptr;
  if (!local) {
    OnClickClose();
    return;
  }
  const Player* host = Player::GetServerPlayer(*network);
  // Until the link is up and the host's record is present, the page keeps its last texts and tries
  // again next frame.
  if (!network->isConnected() || !host) return;

  steamID = host->steamId;
  if (roomID_Text) roomID_Text->set_text(Language::RowText(kRoomIdRow) + std::to_string(steamID));
  if (playerCountText)
    playerCountText->set_text(std::to_string(Player::allPlayers(*network).size()) + " / " +
                              std::to_string(host->maxConnections));

  if (RoomRules::FollowIntoMatch(*network)) {
    if (MainScreen* screen = FindMainScreen()) screen->OnClickBattleMode();
    // Hidden in the same frame, because FollowIntoMatch could give true again while the cleared
    // ready flag is still on its way.
    gameObject()->SetActive(false);
    return;
  }
  // A guest who was not ready at the start loses the button while the host is in combat, so cannot
  // ask to join midway.
  if (host->combat)
    SetShown(ready_Button, false);
  else if (!local->m_isServer)
    SetShown(ready_Button, true);

  if (!local->m_isServer) return;
  startgame_Button_Bool = RoomRules::StartRuleHolds(*network);
  if (startgame_Button_Color) startgame_Button_Color->color = startgame_Button_Bool ? kArmed : engine::Color::white();
}

void RoomConfig::OnClickReady() {
  if (engine::NetworkContext* network = Room()) ShowReady(RoomRules::ToggleReady(*network));
}

void RoomConfig::OnClickStartGame() {
  // This flag dates from the last Update, so StartMatch checks the rule again before it sends
  // anything.
  if (!startgame_Button_Bool) return;
  if (engine::NetworkContext* network = Room()) RoomRules::StartMatch(*network);
}

void RoomConfig::OnClickCopy() { engine::Clipboard::SetText(std::to_string(steamID)); }

// Update also calls this when the local record is missing. It stops both roles without asking
// which one this process has.
void RoomConfig::OnClickClose() {
  if (NetworkManager* manager = NetworkManager::Find()) {
    manager->StopHost();
    manager->StopClient();
  }
  if (MainScreen* screen = FindMainScreen()) {
    if (screen->logo) screen->logo->gameObject()->SetActive(true);
    SetShown(screen->modeList, true);
    SetShown(screen->window_BG, true);
  }
  gameObject()->SetActive(false);
}

}  // namespace game
