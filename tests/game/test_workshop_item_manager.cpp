// The finished workshop items ("WorkshopItems.VASK"): the file's bytes, a restart reading them back, ids kept
// once, and a bad file kept aside rather than overwritten by the next id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/meta/workshop_item_manager.h"
#include "tests/support/save_folder.h"

namespace game {
namespace {

using engine::LogLevel;
using Ids = std::vector<std::string>;

// Checks the stored list of finished item ids through its file: what adding writes, what starting
// reads, and what a damaged or deleted file does. Each start puts a fresh manager component on the
// same holder object, so a second one stands for a restart and can know earlier ids only from the
// save folder.
class WorkshopItemManagerTest : public testing::SaveFolderTest {
 protected:
  // A manager as the shop object starts it, reading the file.
  WorkshopItemManager& Started() {
    WorkshopItemManager* manager = holder_->AddComponent<WorkshopItemManager>();
    manager->Start();
    return *manager;
  }
};

TEST_F(WorkshopItemManagerTest, EachNewIdIsWrittenAtOnceAndReadBackAfterARestart) {
  WorkshopItemManager& first = Started();
  EXPECT_EQ(first.m_itemIdList, Ids{});
  first.AddItemId("11");
  first.AddItemId("12");
  EXPECT_EQ(Read("WorkshopItems.VASK"), "{\"itemIdList\":[\"11\",\"12\"]}");

  WorkshopItemManager& second = Started();
  EXPECT_EQ(second.m_itemIdList, (Ids{"11", "12"}));
  EXPECT_TRUE(second.HasItemId("12"));
  // "1" is a prefix of both stored ids, so a prefix or substring match would fail here.
  EXPECT_FALSE(second.HasItemId("1")) << "only the exact text";
}

TEST_F(WorkshopItemManagerTest, AnIdAlreadyThereOrAnEmptyOneChangesNothing) {
  WorkshopItemManager& manager = Started();
  manager.AddItemId("11");
  // With the file gone, any write by the next two calls would show as the file coming back.
  std::filesystem::remove(File("WorkshopItems.VASK"));
  manager.AddItemId("11");
  manager.AddItemId("");
  EXPECT_EQ(manager.m_itemIdList, Ids{"11"});
  EXPECT_FALSE(Exists("WorkshopItems.VASK")) << "nothing was written";
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "no item id"));
}

TEST_F(WorkshopItemManagerTest, ABadFileIsKeptAsideAndItsBackupRead) {
  // In order: no JSON at all, an array at the top, a number as id, and a wrong key.
  const std::vector<std::string> bad = {"not json", "[\"11\"]", "{\"itemIdList\":[11]}", "{\"items\":[\"11\"]}"};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    // Each round starts from an empty folder, so no backup or ".corrupt" file of the round before
    // can satisfy the checks.
    for (const std::string& name : Files()) std::filesystem::remove(File(name));
    Started().AddItemId("11");
    Started().AddItemId("12");  // the first file is now the backup
    Write("WorkshopItems.VASK", text);

    WorkshopItemManager& manager = Started();
    // The backup is one write behind: it holds "11" from the first save, while "12" was only in
    // the file now spoiled.
    EXPECT_EQ(manager.m_itemIdList, Ids{"11"}) << "the backup";
    EXPECT_EQ(Read("WorkshopItems.VASK.corrupt"), text) << "the bad file kept aside";
    manager.AddItemId("13");
    EXPECT_EQ(Read("WorkshopItems.VASK"), "{\"itemIdList\":[\"11\",\"13\"]}");
    EXPECT_EQ(Read("WorkshopItems.VASK.corrupt"), text) << "and not overwritten";
  }
}

TEST_F(WorkshopItemManagerTest, DeletingRemovesTheFileButNotTheList) {
  WorkshopItemManager& manager = Started();
  manager.AddItemId("11");
  manager.AddItemId("12");
  manager.DeleteWorkshopItemsSaveFile();
  // The backup must go too, or a later load could bring the ids back.
  EXPECT_EQ(Files(), Ids{});
  EXPECT_EQ(manager.m_itemIdList, (Ids{"11", "12"}));
  manager.LoadFromJson();
  EXPECT_EQ(manager.m_itemIdList, (Ids{"11", "12"})) << "without a file the list keeps its content";
}

}  // namespace
}  // namespace game
