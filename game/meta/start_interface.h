// The start screen: the hero list, the typed start layer, the fast-mode difficulty, the hidden access code, the
// buttons of the screen's side windows (save slots, language, reset of the slot, archive export, import and
// records; the boss archive upload is SaveGameManager's) and the way back to the main screen. Its run start
// writes a run's parameters to the preferences (hero, start layer), the run's map scenes to the save slot store,
// resets the shop and the carried pets and loads the first map scene; the bot starts its runs through StartGame
// too.
//
// Each time the screen's object is shown the hero list is rebuilt; the first time the screen also finds the shop
// object. A window reference left empty is simply not opened (nor its dimming background).
//
// The access code that shows the cheat panel is read from the environment value BRAWNEL_ACCESS_CODE when it
// holds eleven lowercase letters, else it is kDefaultAccessCode.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

class CameraMove;
class COSTest;
class PlayerDataConfig;
class PlayerPrefEx;
class SelectCharacter;
class ShopConfig;

class StartInterface : public engine::Component {
 public:
  static constexpr const char* kDefaultAccessCode = "qotrimzabex";
  static constexpr const char* kAccessCodeVariable = "BRAWNEL_ACCESS_CODE";
  static constexpr int32_t kMapBlocks = 7;

  // Scene names of the seven layer bands (layers 1-15, 16-30, ..., 91-100).
  std::string m_Map1, m_Map2, m_Map3, m_Map4, m_Map5, m_Map6, m_Map7;
  std::vector<std::string> m_Maps;  // work list of the map shuffle
  engine::Ref<engine::GameObject> shopCanvas;  // the shop object (tagged "shopConfig")
  engine::Ref<ShopConfig> shopConfig;
  engine::Ref<PlayerPrefEx> playerPrefEx;
  engine::Ref<engine::GameObject> window_BG;  // dimming background behind the screen's windows
  engine::Ref<engine::GameObject> set_Window, confirm_Window, cards_Window;  // settings, reset confirmation, cards
  // Hidden in mode "challenge": the records shown then are a shared archive's, and a reset would delete the
  // player's own slot file.
  engine::Ref<engine::GameObject> resetButton;
  engine::Ref<SelectCharacter> characterList;  // the hero list
  std::string playerName;        // hero the run is played with
  std::string selectPlayerName;  // hero selected in the hero list
  engine::Ref<engine::Text> InitialLayer;  // the typed start layer; may be missing
  engine::Ref<engine::GameObject> mysteriousCode;
  engine::Ref<engine::Text> mysteriousCode_Text;
  engine::Ref<engine::GameObject> Dialog_SelectDragon;  // the selected hero stands as a boss record
  engine::Ref<engine::GameObject> playerData_List;  // save-slot list window
  engine::Ref<engine::GameObject> exportArchive, exportArchive_true, exportArchive_false;
  engine::Ref<engine::GameObject> load_Image;  // loading indicator of the archive transfers
  engine::Ref<engine::GameObject> importArchive, importArchive_false;
  engine::Ref<engine::GameObject> difficulty_Level;      // fast-mode difficulty window
  engine::Ref<engine::GameObject> viewArchive;           // records window
  engine::Ref<PlayerDataConfig> characters_Group;        // the save-slot names
  engine::Ref<engine::GameObject> languageWindows;
  engine::Ref<engine::GameObject> upload_Hint, upload_Windows, uploading_succeeded, uploading_failed;
  engine::Ref<CameraMove> cameraMove;                     // the menu camera, glides back on the way out
  engine::Ref<COSTest> cosTest;                           // the export and import of a whole save slot
  // Shows the main screen's logo, mode buttons and light again when the start screen hands back to it (set by
  // the main screen; the start screen hides itself).
  std::function<void()> showMainMenu;
  // Hides every panel of the main screen (set by the main screen): the way back in mode "battle" leads to the
  // room page instead.
  std::function<void()> hideMainMenu;

  // The first showing initialises the screen, every later one rebuilds the hero list.
  void OnEnable() override;
  // A screen shown for mode "battle" closes by itself once the room's link is gone (BattleLinkAlive) and sets
  // "mode" to "", unless it has started the run (whose scene replaces the screen's at the end of the frame).
  void Update() override;
  // The local client is in a room and its connection has its player.
  static bool BattleLinkAlive();

  // Finds the shop object and its controllers and resets the seven map names to "2001".
  void Initialized();
  // Rebuilds the hero list (none in the tutorial).
  void ShowPlayer();
  // Starts a run with the screen's hero, start layer and code; when the selected hero cannot play, or no hero is
  // selected, the boss-hero dialog opens instead.
  void StartGame();
  // Writes "Map1" = m_Map1 and "Map2".."Map7" = m_Map2..m_Map7 shuffled, then saves the slot store.
  void RandomMap();
  static bool IsNumberic(const std::string& text);
  // The start layer typed as `text`: 1 unless it is a 32-bit integer; then within 1..100.
  static int32_t StartLayerOf(const std::string& text);
  // The access code in force (see the file comment).
  static std::string AccessCode();

  // The start button: in mode "fast" it opens the difficulty window, else it starts the run.
  void OnClickStartGame();
  // Difficulty n (1..5) may be chosen when n is 1 or the highest fast-mode difficulty won is at least n - 1.
  static bool DifficultyAccepted(int32_t n, int32_t highestProgress);
  // The difficulty button n: an accepted press stores "Difficulty_Level" = n and starts the run.
  void OnClick_Difficulty_Level(int32_t n);
  void OnClick_Difficulty_Level_1() { OnClick_Difficulty_Level(1); }
  void OnClick_Difficulty_Level_2() { OnClick_Difficulty_Level(2); }
  void OnClick_Difficulty_Level_3() { OnClick_Difficulty_Level(3); }
  void OnClick_Difficulty_Level_4() { OnClick_Difficulty_Level(4); }
  void OnClick_Difficulty_Level_5() { OnClick_Difficulty_Level(5); }

  // Side windows: each shows the dimming background and its window.
  void OnClickSet() { OpenWindow(set_Window); }
  void OnClickCards() { OpenWindow(cards_Window); }
  void OnClickPlayerData_List() { OpenWindow(playerData_List); }
  void OnClickViewArchive() { OpenWindow(viewArchive); }
  void OnClickExportArchive() { OpenWindow(exportArchive); }
  void OnClickImportArchive() { OpenWindow(importArchive); }
  void OnClickResetGame_SetWindow() { OpenWindow(confirm_Window); }
  // Closes everything, then opens the language window.
  void LanguageWindows();
  void OnClickChinese();
  void OnClickEnglish();
  // Empties the current save slot and deletes its file, then shows the slot as new.
  void OnClickResetGame_ConfirmWindow();
  // Shows the hidden code field, or hides it when it is shown.
  void OnClickMysteriousCode();
  // The export window's button: the loading indicator, then the export of the current slot (COSTest), which
  // ends in ExportArchive_true or ExportArchive_false.
  void OnClickUpload();
  // The import window's button: the loading indicator, then the import of the code typed in the window's field
  // (COSTest), which ends in ImportArchive_true or ImportArchive_false.
  void OnClickImportArchive_Import();
  // The export's code (or address) shown in the success window's field and put on the clipboard.
  void ExportArchive_true(const std::string& url);
  void ExportArchive_false();
  // The import has made slot `slot`, called `name`: the save-slot list opens with it.
  void ImportArchive_true(int32_t slot, const std::string& name);
  void ImportArchive_false();
  void OnClickExit();
  // Hides the dimming background and every window of the screen.
  void OnClickOther();
  // Back to the main screen: its menu shown again, the showcase model gone, the camera gliding back, this
  // screen hidden.
  void OnClickReturn();

 private:
  // The main screen's menu again, the showcase model gone and the camera gliding back, this screen hidden.
  void HandBackToMainScreen();
  void OpenWindow(const engine::Ref<engine::GameObject>& window);
  bool initialised_ = false;
  bool shownForBattle_ = false;
  bool runStarted_ = false;
};

}  // namespace game
