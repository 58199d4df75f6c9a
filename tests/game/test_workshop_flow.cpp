// The workshop from one end to the other: two profiles on one machine, each with its own data folder (its own
// player id, settings and save slots), share the storefront's folder. Profile A has beaten layer 100 and
// uploads its boss archive; many more items by a third player follow. Profile B finds A's item under Hot and
// New on the second page and by a keyword on the first, likes it twice (one vote), subscribes, and plays it as
// a challenge whose final win records the item in B's finished workshop items, while B's own slot file stays as
// it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "engine/services/storefront_folder.h"
#include "engine/services/workshop_store.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/menus/main_screen.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_file_window.h"
#include "game/meta/save_game_manager.h"
#include "game/meta/start_interface.h"
#include "game/online/save_file.h"
#include "game/online/steam_manager.h"
#include "game/online/workshop_items_controller.h"
#include "game/run/bot/autoplay.h"
#include "support/run_fixture.h"
#include "support/write_file.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::WorkshopItem;
using engine::WorkshopQuery;

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WorkshopFlowTest : public testing::RunTest {
 protected:
  // One player's data folder as the program's: the program starts again on it, its settings name the shared
  // storefront folder and say the main tutorial is done, so the main screen opens the start screen.
  void UseProfile(const fs::path& folder, uint32_t seed) {
    engine::PlayerPrefs::Close();
    fs::create_directories(folder);
    engine::SetDataFolder(folder);
    ResetProgramState(seed);
    engine::PlayerPrefs::SetString(engine::kStorefrontFolderKey, Shared().string());
    test_support::WriteFile(folder / "TutorialProgress.VASK", R"({"key_List":[0],"value_List":[true]})");
  }
  fs::path Shared() const { return DataFolder() / "shared storefront"; }
  fs::path ProfileA() const { return DataFolder() / "A"; }
  fs::path ProfileB() const { return DataFolder() / "B"; }

  static MainScreen& Menu() {
    engine::GameObject* menu = engine::GameObject::FindWithTag(MainScreen::kTag);
    EXPECT_TRUE(menu && menu->GetComponent<MainScreen>()) << "no main screen";
    return *menu->GetComponent<MainScreen>();
  }
  static StartInterface* StartScreen() { return Menu().startScreen(); }
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
  // The items the browser lists now, in its order.
  static std::vector<uint64_t> Listed(const WorkshopItemsController& browser) {
    std::vector<uint64_t> ids;
    for (const engine::Transform* child : browser.contentPanel->transform()->children())
      if (const SaveFile* entry = child->gameObject()->GetComponent<SaveFile>()) ids.push_back(entry->fileId);
    return ids;
  }
  static SaveFile* Entry(const WorkshopItemsController& browser, uint64_t item) {
    for (const engine::Transform* child : browser.contentPanel->transform()->children())
      if (SaveFile* entry = child->gameObject()->GetComponent<SaveFile>(); entry && entry->fileId == item) return entry;
    return nullptr;
  }
  static uint64_t UserId() { return SteamManager::Instance()->storefront()->profile.userId; }
  static engine::WorkshopStore Store() {
    return engine::WorkshopStore(SaveGameManager::WorkshopFolder(*SteamManager::Instance()->storefront()));
  }

  // Profile A's slot after a won run: a boss record on every boss layer, "GameOver", saved to its file.
  static void WinTheSlot(PlayerPrefEx& slot) {
    const std::vector<std::pair<int32_t, std::string>> records = {
        {15, "knight"}, {30, "ranger"}, {45, "druid"}, {60, "knight"}, {75, "ranger"}, {90, "druid"}, {100, "ranger"}};
    for (const auto& [layer, hero] : records) {
      slot.SetString(pref_keys::BossPlayerKey(layer), hero);
      slot.SetInt(pref_keys::BossSkillKey(layer, 0), 10010);
      if (layer == 100) continue;  // the last boss fights with its basic attack alone
      slot.SetInt(pref_keys::BossSkillKey(layer, 1), 10020);
      slot.SetInt(pref_keys::BossSkillKey(layer, 2), 10480);
    }
    slot.SetInt(pref_keys::kGameOver, 1);
    slot.SaveByJson();
  }

  // Profile A uploads its archive through the start screen's upload: the entry, the form's title and
  // description, the confirm. The new item's id.
  uint64_t UploadFromProfileA() {
    UseProfile(ProfileA(), 1);
    BootToMainScreen();
    WinTheSlot(*Shop()->playerPrefEx);
    StartInterface* start = StartScreen();
    SaveGameManager* upload = start ? start->GetComponent<SaveGameManager>() : nullptr;
    EXPECT_NE(upload, nullptr) << "the start screen carries the archive upload";
    if (!upload) return 0;
    upload->OnClickUploadArchive();
    EXPECT_TRUE(start->upload_Windows->activeSelf()) << "a won slot opens the upload form";
    upload->ArchiveNameField->set_text("Dragon's den");
    upload->ArchiveDescriptionField->set_text("Seven bosses, the knight last");
    upload->OnClickUploadArchive2();
    EXPECT_TRUE(start->uploading_succeeded->activeSelf());
    const std::vector<WorkshopItem> mine = Store().Query(WorkshopQuery::My, UserId(), 1);
    EXPECT_EQ(mine.size(), 1u);
    return mine.empty() ? 0 : mine.front().id;
  }

  // Sixty more items by a third player, each newer than A's and without votes, so that A's item stands on the
  // second page of Hot and New.
  void PublishFillers() {
    const fs::path slotFile = DataFolder() / "filler slot.VASK";
    test_support::WriteFile(slotFile, R"({"key_List":[],"value_List":[]})");
    const int64_t later = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch()).count() + 3600;
    int64_t tick = 0;
    engine::WorkshopStore store(Shared() / "workshop", [&] { return later + tick++; });
    for (int i = 0; i < 60; ++i)
      ASSERT_TRUE(store.Create({777, "Filler"}, "Filler " + std::to_string(i), "Plain bosses", ":;:;:;:;:;:;:", slotFile));
  }
};

TEST_F(WorkshopFlowTest, AnUploadedArchiveIsFoundLikedSubscribedAndWonByAnotherProfile) {
  const uint64_t item = UploadFromProfileA();
  ASSERT_NE(item, 0u);
  const uint64_t userA = UserId();
  PublishFillers();

  UseProfile(ProfileB(), 2);
  const fs::path ownSlot = ProfileB() / "PlayerData.VASK";
  test_support::WriteFile(ownSlot, R"({"key_List":["player15","Boss_15_skillsList_0","maxLayer"],)"
                                   R"("value_List":["druid","10010","20"]})");
  const std::string ownSlotBefore = ReadWhole(ownSlot);
  BootToMainScreen();
  ASSERT_NE(UserId(), userA) << "two profiles, two players";

  // The challenge page opens on the Hot list: sixty newer items fill its first page, A's is on the second.
  MainScreen& menu = Menu();
  menu.OnClickChallengeMode();
  WorkshopItemsController& browser = *menu.m_workshopItemsController;
  EXPECT_EQ(browser.queryType, "Hot");
  EXPECT_EQ(Listed(browser).size(), engine::kWorkshopItemsPerPage);
  EXPECT_EQ(Entry(browser, item), nullptr);
  browser.NextPage();
  EXPECT_NE(Entry(browser, item), nullptr) << "Hot, page 2";
  browser.QueryNewItems();
  EXPECT_EQ(browser.currentPage, 1u);
  EXPECT_EQ(Entry(browser, item), nullptr);
  browser.NextPage();
  EXPECT_NE(Entry(browser, item), nullptr) << "New, page 2";
  // A keyword from its title finds it alone on the first page.
  browser.QueryHotItems();
  browser.keyword->set_text("DRAGON");
  browser.RefreshWorkshopItems();
  ASSERT_EQ(Listed(browser), std::vector<uint64_t>{item});

  // Its details, by their buttons: liked twice, one vote; subscribed.
  Entry(browser, item)->OnClick();
  ASSERT_TRUE(Shown(browser.viewArchive)) << "the entry opens the details";
  SaveFile_Window& details = *browser.viewArchive->GetComponent<SaveFile_Window>();
  EXPECT_EQ(details.saveFileName->text(), "Dragon's den");
  details.like_Button->onClick.Invoke();
  details.like_Button->onClick.Invoke();
  EXPECT_EQ(details.like_Num->text(), "1");
  details.subscribe_Button->onClick.Invoke();
  EXPECT_EQ(details.subscribe_Num->text(), "1");
  const std::optional<WorkshopItem> stored = Store().Find(item);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->Likes(), 1) << "one vote per player";
  EXPECT_EQ(stored->subscribers, std::set<uint64_t>{UserId()});
  browser.keyword->set_text("");
  browser.QuerySubscribedItems();
  EXPECT_EQ(Listed(browser), std::vector<uint64_t>{item}) << "B's subscriptions";
  browser.QueryHotItems();
  EXPECT_EQ(Listed(browser).front(), item) << "its like puts it first among the items without votes";

  // The challenge: the start screen opens in mode "challenge" with A's records in B's slot store, in memory
  // only; the run, from the last layer, is won.
  details.OnClickStartGame();
  StartInterface* start = StartScreen();
  ASSERT_TRUE(start && start->gameObject()->activeInHierarchy()) << "the challenge opens the start screen";
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::kMode), "challenge");
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::kFileId), std::to_string(item));
  EXPECT_EQ(Shop()->playerPrefEx->GetString(pref_keys::BossPlayerKey(15)), std::optional<std::string>("knight"))
      << "A's record of layer 15 in place of B's own";
  start->InitialLayer->set_text("100");
  AutoplaySetup setup;
  setup.mode = "challenge";
  setup.hero = "pyromancer";
  setup.botGold = 100;  // the gold switch, so that the bot's row beats the last boss
  setup.printLines = false;
  engine::Ref<Autoplay> bot(Autoplay::Create(setup));
  ASSERT_TRUE(StepUntil([&] { return !bot || bot->over(); }, 4000)) << "the challenge run did not end";
  ASSERT_TRUE(bot);
  ASSERT_EQ(bot->report().layerReached, 100) << bot->report().end;
  EXPECT_EQ(ReadWhole(ProfileB() / "WorkshopItems.VASK"), R"({"itemIdList":[")" + std::to_string(item) + R"("]})")
      << "the final win finishes the item";
  EXPECT_EQ(ReadWhole(ownSlot), ownSlotBefore) << "B's own slot file is never touched by the challenge";
}

}  // namespace
}  // namespace game
