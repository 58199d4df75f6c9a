/*
 * Runs the screen between the main menu and a run. OnEnable notes the mode and refreshes the hero
 * list, the click handlers open and close windows, and StartGame turns the chosen hero, layer and
 * code into stored values before it requests a scene. The preference kMode is shared by most of
 * these paths and decides which way they branch. Archive transfers leave through cosTest and come
 * back through the ExportArchive and ImportArchive result methods. The return button and a lost
 * battle link both leave through HandBackToMainScreen.
 */
#include "game/meta/start_interface.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/io/prefs.h"
#include "engine/platform/clipboard.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/menus/main_screen.h"
#include "game/menus/player_data.h"
#include "game/menus/select_character.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_manager.h"
#include "game/meta/saved_values.h"
#include "game/online/cos_test.h"
#include "game/online/network_manager.h"
#include "game/online/network_manager_ui.h"
#include "game/online/player.h"
#include "game/run/camera_move.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"
#include "game/sdk/z_tracking_manager.h"

namespace game {

namespace {

using engine::PlayerPrefs;

constexpr std::size_t kAccessCodeLength = 11;
constexpr int32_t kHighestDifficulty = 5;

// Show and Hide skip an unset reference, so callers can pass any window without testing it first.
void Show(const engine::Ref<engine::GameObject>& object) {
  if (object) object->SetActive(true);
}

void Hide(const engine::Ref<engine::GameObject>& object) {
  if (object) object->SetActive(false);
}

// The length must match exactly and each character must lie between 'a' and 'z', so an empty
// value, a capital, a digit or a trailing space fails.
bool IsAccessCode(const std::string& code) {
  return code.size() == kAccessCodeLength &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The way back from the start screen of a challenge: the main screen's workshop browser opened on the details
// window of the item being played, the browser's list hidden.
void BackToChallengeDetails() {
  engine::GameObject* menu = engine::GameObject::FindWithTag(MainScreen::kTag);
  MainScreen* screen = menu ? menu->GetComponent<MainScreen>() : nullptr;
  if (!screen) return;
  if (screen->buttonList) screen->buttonList->SetActive(false);
  // Called before the two lines below, so that they have the last word on which of the two windows
  // is visible.
  screen->OnClickChallengeMode();
  Show(screen->saveFile_Window);
  Hide(screen->challengeMode);
}

}  // namespace

void StartInterface::Initialized() {
  shopCanvas = engine::GameObject::FindWithTag("shopConfig");
  if (shopCanvas) {
    shopConfig = shopCanvas->GetComponent<ShopConfig>();
    playerPrefEx = shopCanvas->GetComponent<PlayerPrefEx>();
  }
  // All seven blocks start on the same map, so the shuffle in RandomMap makes no difference until
  // something assigns other names to m_Map2 to m_Map7.
  for (std::string* map : {&m_Map1, &m_Map2, &m_Map3, &m_Map4, &m_Map5, &m_Map6, &m_Map7})
    *map = MapConfig::kDefaultMap;
  initialised_ = true;
}

void StartInterface::OnEnable() {
  if (!initialised_) Initialized();
  // The mode is remembered as it was when the screen was shown; Update acts only if the screen was
  // opened for a battle and the preference still says so.
  shownForBattle_ = PlayerPrefs::GetString(pref_keys::kMode) == pref_keys::kModeBattle;
  // The same component is shown again for later runs, so the flag of the last start has to be
  // cleared here.
  runStarted_ = false;
  if (resetButton) resetButton->SetActive(PlayerPrefs::GetString(pref_keys::kMode) != pref_keys::kModeChallenge);
  ShowPlayer();
}

bool StartInterface::BattleLinkAlive() {
  NetworkManager* manager = NetworkManager::Find();
  // Each step needs the one before it: the manager must exist and be active before its network
  // context is asked for a connection and a local record.
  if (!manager || !manager->isNetworkActive()) return false;
  engine::NetworkContext& network = manager->network();
  return network.isConnected() && network.localRecord();
}

void StartInterface::Update() {
  // The two flags come first, so a screen shown for another mode costs no preference read and no
  // link lookup per frame.
  if (!shownForBattle_ || runStarted_ || PlayerPrefs::GetString(pref_keys::kMode) != pref_keys::kModeBattle ||
      BattleLinkAlive())
    return;
  HandBackToMainScreen();
  // With the mode cleared, the guard above returns from now on, so the hand-back is not repeated.
  PlayerPrefs::SetString(pref_keys::kMode, "");
}

void StartInterface::ShowPlayer() {
  if (PlayerPrefs::GetString(pref_keys::kMode) == pref_keys::kModeTutorial) return;
  if (characterList) characterList->Initialized();
}

bool StartInterface::IsNumberic(const std::string& text) { return MapConfig::IsNumberic(text); }

int32_t StartInterface::StartLayerOf(const std::string& text) {
  // The text is tested before it is parsed, so ParseInt32 sees only text that passed IsNumberic.
  // "abc" gives 1, "0" and "-5" give 1, "57" stays 57, and a number above kNormalLastLayer is cut
  // to it.
  if (!IsNumberic(text)) return 1;
  const int32_t layer = engine::numbers::ParseInt32(text);
  if (layer > MapConfig::kNormalLastLayer) return MapConfig::kNormalLastLayer;
  return layer < 2 ? 1 : layer;
}

std::string StartInterface::AccessCode() {
  // The variable is read anew on each call. When it is unset the default applies silently; when it
  // is set but malformed the default applies with a warning, which names the variable and leaves
  // its text out of the log.
  const char* configured = std::getenv(kAccessCodeVariable);
  if (!configured) return kDefaultAccessCode;
  if (IsAccessCode(configured)) return configured;
  engine::Debug::LogWarning(std::string(kAccessCodeVariable) +
                            " is not eleven lowercase letters: the default access code stays in force");
  return kDefaultAccessCode;
}

void StartInterface::RandomMap() {
  // Refilled on each call because the loop below empties it. It must hold kMapBlocks - 1 names,
  // one for each block from 2 on, or the draw would run out of names or leave some over.
  m_Maps = {m_Map2, m_Map3, m_Map4, m_Map5, m_Map6, m_Map7};
  if (!playerPrefEx) return;
  playerPrefEx->SetString(pref_keys::MapKey(1), m_Map1);
  for (int32_t block = 2; block <= kMapBlocks; ++block) {
    // Draws without replacement, so no entry is used twice. Block 2 picks from six names and block
    // 7 takes the last one. An index of 3 for block 2 stores m_Map5 as "Map2" and leaves five
    // names for block 3. The index is used directly, so the upper bound of Range has to be
    // exclusive.
    const auto i = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Maps.size())));
    playerPrefEx->SetString(pref_keys::MapKey(block), m_Maps[i]);
    m_Maps.erase(m_Maps.begin() + static_cast<std::ptrdiff_t>(i));
  }
  playerPrefEx->SaveByJson();
}

void StartInterface::StartGame() {
  // No hero at all (every unlocked hero stands as a boss record) is refused like a boss hero.
  if (playerName.empty() || playerName != selectPlayerName) {
    Show(window_BG);
    Show(Dialog_SelectDragon);
    return;
  }
  // Must run before the scene is chosen below, which reads "Map1" back from the store.
  RandomMap();
  PlayerPrefs::SetString(pref_keys::kPlayer, playerName);
  // A screen without the layer text starts at layer 1.
  const int32_t layer = InitialLayer ? StartLayerOf(InitialLayer->text()) : 1;
  if (mysteriousCode_Text && mysteriousCode_Text->text() == AccessCode() && shopConfig)
    Show(shopConfig->goldenFinger);
  PlayerPrefs::SetInt(pref_keys::kLayer, layer);
  if (shopConfig) {
    // Initialized comes before the calls that remove cards and conceal parts of the shop, so they
    // work on a shop that has been set up for this run.
    shopConfig->Initialized();
    shopConfig->RemoveNonuseCards();
  }
  if (shopCanvas)
    if (auto* group = shopCanvas->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
  if (shopConfig) {
    shopConfig->ConcealShop();
    shopConfig->ConcealHP_UI();
  }
  GameManager& config = GameManager::config();
  // These lists belong to the shared config and not to this screen, so pets left from a former run
  // would otherwise carry over into this one.
  config.m_PetList.petList.clear();
  config.m_PetList.petNameList.clear();
  config.pet_PetList.clear();
  config.startFighting = false;
  PlayerPrefs::SetString(pref_keys::kStartFightingBattle, "true");

  const std::string mode = PlayerPrefs::GetString(pref_keys::kMode);
  // From here on Update leaves the screen alone, even if the battle link drops before the new
  // scene takes over.
  runStarted_ = true;
  ZTrackingManager* tracking = ZTrackingManager::Instance();
  // The mode picks the scene: fast, battle and tutorial share kFastMap, while normal and challenge
  // begin on the first map block. Any other mode requests no scene.
  if (mode == pref_keys::kModeFast || mode == pref_keys::kModeBattle) {
    engine::SceneManager::LoadScene(MapConfig::kFastMap);
  } else if (mode == pref_keys::kModeTutorial) {
    if (tracking) tracking->TrackTutorial(1, "1", 0, "Start");
    engine::SceneManager::LoadScene(MapConfig::kFastMap);
  } else if (mode == pref_keys::kModeNormal || mode == pref_keys::kModeChallenge) {
    if (mode == pref_keys::kModeNormal && tracking) tracking->TrackLevelStart(0, std::string(pref_keys::kModeNormal));
    // The store holds what RandomMap has just written; m_Map1 stands in when there is no store or
    // no such key.
    const std::string first = playerPrefEx ? playerPrefEx->GetString(pref_keys::MapKey(1)).value_or(m_Map1) : m_Map1;
    // The name comes out of the save slot store, so it must be a registered scene before it is
    // loaded; otherwise the default map is used.
    engine::SceneManager::LoadScene(saved_values::IsScene(pref_keys::MapKey(1), first) ? first
                                                                                       : MapConfig::kDefaultMap);
  }
}

void StartInterface::OnClickStartGame() {
  // In fast mode the hero is checked only after a difficulty has been picked, because that check
  // sits in StartGame.
  if (PlayerPrefs::GetString(pref_keys::kMode) == pref_keys::kModeFast) {
    Show(window_BG);
    Show(difficulty_Level);
    return;
  }
  StartGame();
}

bool StartInterface::DifficultyAccepted(int32_t n, int32_t highestProgress) {
  // Difficulty 3 needs a progress of at least 2, difficulty 1 needs none, and 0 or 6 is refused
  // whatever the progress.
  return n >= 1 && n <= kHighestDifficulty && (n == 1 || highestProgress >= n - 1);
}

void StartInterface::OnClick_Difficulty_Level(int32_t n) {
  // Without a SaveManager the progress counts as 0, which leaves only difficulty 1 open.
  const SaveManager* progress = shopCanvas ? shopCanvas->GetComponent<SaveManager>() : nullptr;
  // Difficulty 1 needs no progress, so it is asked for only above it (the lookup warns when nothing is stored).
  if (!DifficultyAccepted(n, n == 1 ? 0 : (progress ? progress->GetHighestProgress() : 0))) return;
  // Stored before StartGame, which requests the scene of the run. If StartGame then refuses the
  // hero, the chosen difficulty stays stored.
  PlayerPrefs::SetInt(pref_keys::kDifficultyLevel, n);
  StartGame();
}

// Windows already open stay open; a caller that wants to replace them calls OnClickOther first, as
// LanguageWindows does.
void StartInterface::OpenWindow(const engine::Ref<engine::GameObject>& window) {
  if (!window) return;
  Show(window_BG);
  Show(window);
}

void StartInterface::LanguageWindows() {
  OnClickOther();
  OpenWindow(languageWindows);
}

void StartInterface::OnClickChinese() { Language::ChangeLanguage("chinese"); }

void StartInterface::OnClickEnglish() { Language::ChangeLanguage("english"); }

void StartInterface::OnClickResetGame_ConfirmWindow() {
  const bool challenge = PlayerPrefs::GetString(pref_keys::kMode) == pref_keys::kModeChallenge;
  if (challenge) {
    engine::Debug::LogWarning("A challenge plays a shared archive: the save slot is not reset.");
  } else {
    if (playerPrefEx) {
      // The lists in memory are emptied along with the file, so the old entries are gone from the
      // running game too.
      playerPrefEx->m_key_List.clear();
      playerPrefEx->m_value_List.clear();
      playerPrefEx->DeletePlayerDataSaveFile();
    }
    // The names and the hero list are refreshed only after the slot has been emptied, so they are
    // not rebuilt from the old records.
    if (characters_Group) characters_Group->GetPlayerName();
    ShowPlayer();
  }
  Hide(window_BG);
  Hide(confirm_Window);
}

void StartInterface::OnClickMysteriousCode() {
  if (mysteriousCode) mysteriousCode->SetActive(!mysteriousCode->activeInHierarchy());
}

void StartInterface::OnClickUpload() {
  // Shown before the transfer begins, because both result methods hide it; shown afterwards, it
  // could stay up over a result that arrived within the call.
  Show(load_Image);
  if (cosTest)
    cosTest->Upload();
  else
    ExportArchive_false();
}

void StartInterface::OnClickImportArchive_Import() {
  Show(load_Image);
  // Without the window or its input field there is no code to send, so the press ends as a failed
  // import.
  const engine::InputField* field =
      importArchive ? importArchive->GetComponentInChildren<engine::InputField>() : nullptr;
  if (cosTest && field)
    cosTest->Import(field->text());
  else
    ImportArchive_false();
}

void StartInterface::ExportArchive_true(const std::string& url) {
  Hide(load_Image);
  Hide(exportArchive);
  Show(exportArchive_true);
  // Copied before the window is tested, so the player gets the text even when there is no success
  // window to show it in.
  engine::Clipboard::SetText(url);
  if (!exportArchive_true) return;
  if (auto* field = exportArchive_true->GetComponentInChildren<engine::InputField>()) field->set_text(url);
}

void StartInterface::ExportArchive_false() {
  Hide(load_Image);
  Hide(exportArchive);
  Show(exportArchive_false);
}

void StartInterface::ImportArchive_true(int32_t slot, const std::string& name) {
  // This also hides the loading indicator, which is among the windows OnClickOther closes.
  OnClickOther();
  if (characters_Group)
    for (PlayerDataes* entry : characters_Group->Entries())
      if (entry->playerData_Num == slot) {
        entry->playerData_Name = name;
        // Set without notifying, so that the field does not treat the imported name as one typed
        // by the player.
        if (entry->playerData_Name_Text) entry->playerData_Name_Text->SetTextWithoutNotify(name);
      }
  OpenWindow(playerData_List);
}

void StartInterface::ImportArchive_false() {
  OnClickOther();
  OpenWindow(importArchive_false);  // over the dimming background, like every window of the screen
}

void StartInterface::OnClickExit() { engine::Application::Quit(); }

void StartInterface::OnClickOther() {
  // A new side window has to be added to this list, or it stays open when the others close. The
  // hidden code field is not in it and keeps its state.
  for (const engine::Ref<engine::GameObject>* window :
       {&window_BG, &set_Window, &confirm_Window, &cards_Window, &Dialog_SelectDragon, &playerData_List,
        &exportArchive, &exportArchive_true, &exportArchive_false, &importArchive, &importArchive_false,
        &languageWindows, &viewArchive, &load_Image, &difficulty_Level, &upload_Hint, &upload_Windows,
        &uploading_succeeded, &uploading_failed})
    Hide(*window);
}

void StartInterface::OnClickReturn() {
  HandBackToMainScreen();
  // The steps from here on still run although the screen's object is already inactive. Modes other
  // than challenge and battle end at the main menu.
  const std::string mode = PlayerPrefs::GetString(pref_keys::kMode);
  if (mode == pref_keys::kModeChallenge) return BackToChallengeDetails();
  if (mode != pref_keys::kModeBattle) return;
  // Out of the match, back to the room.
  if (NetworkManager* manager = NetworkManager::Find())
    if (Player* local = Player::GetLocalPlayer(manager->network())) local->Combat(false);
  if (NetworkManagerUI* room = NetworkManagerUI::Find(); room && room->page_Room) room->page_Room->SetActive(true);
  // HandBackToMainScreen has just brought the main menu back; it is hidden again here so that the
  // room page takes its place.
  if (hideMainMenu) hideMainMenu();
}

void StartInterface::HandBackToMainScreen() {
  if (showMainMenu) showMainMenu();
  if (characterList && characterList->player) engine::Object::Destroy(characterList->player.get());
  if (cameraMove) cameraMove->StartCameraMoveToA();
  // Deactivated last, after the menu and camera have been handed over; the next showing then
  // passes through OnEnable again.
  gameObject()->SetActive(false);
}

}  // namespace game
