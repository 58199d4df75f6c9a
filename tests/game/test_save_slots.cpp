// The save-slot list on the start screen: switching slots by click loads the chosen slot and rebuilds the hero
// list for it; the current slot's name is typed over and kept across a restart of the program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/io/prefs.h"
#include "game/menus/player_data.h"
#include "engine/io/data_folder.h"
#include "test_start_screen_fixture.h"

namespace game {
namespace {

class SaveSlotsTest : public testing::StartScreenTest {
 protected:
  PlayerDataes& Entry(int32_t slot) const {
    return *Find("PlayerData_List/Characters_Group/PlayerData_" + std::to_string(slot))->GetComponent<PlayerDataes>();
  }
  std::string NameShown(int32_t slot) const { return Entry(slot).playerData_Name_Text->text(); }
  // Writes a slot's file as a normal-mode run would leave it.
  static void WriteSlot(int32_t slot, const std::string& keys, const std::string& values) {
    std::ofstream(engine::DataFolder() / PlayerPrefEx::SlotFileName(slot))
        << R"({"key_List":[)" << keys << R"(],"value_List":[)" << values << "]}";
  }
  void OpenSlotList() {
    Click(Find("Button_1403"));
    Step();  // the list reads the slots as it starts
  }
};

TEST_F(SaveSlotsTest, ASelectedSlotIsLoadedAndItsHeroesUnlocked) {
  BootToMainScreen();
  WriteSlot(1, R"("playerData_Name","maxLayer")", R"("Deep run","45")");
  Build(pref_keys::kModeNormal);
  OpenSlotList();
  EXPECT_EQ(NameShown(0), "Save_0");
  EXPECT_EQ(NameShown(1), "Deep run");
  EXPECT_EQ(NameShown(2), "Save_2");
  EXPECT_TRUE(Shown(Entry(0).active_Overlay));
  EXPECT_EQ(Heroes().playerNum, 1);

  Click(Entry(1).button_Image.get());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(pref_keys::kPlayerDataNum), 1);
  EXPECT_EQ(Shop()->playerPrefEx->GetInt(pref_keys::kMaxLayer), 45);
  EXPECT_EQ(Heroes().playerNum, 8);
  EXPECT_TRUE(Shown(Entry(1).active_Overlay));
  EXPECT_FALSE(Shown(Entry(0).active_Overlay));
  // Only the current slot's name can be edited; the others keep their select buttons.
  EXPECT_TRUE(Entry(1).playerData_Name_Text->interactable);
  EXPECT_FALSE(Entry(0).playerData_Name_Text->interactable);
  EXPECT_FALSE(Shown(Entry(1).button_Image));
  EXPECT_TRUE(Shown(Entry(0).button_Image));
}

TEST_F(SaveSlotsTest, ARenamedSlotKeepsItsNameAcrossARestart) {
  Open(pref_keys::kModeNormal);
  OpenSlotList();
  engine::InputField& field = *Entry(0).playerData_Name_Text;
  Click(field.gameObject());
  // Clear the default name, then type the new one.
  for (size_t i = field.text().size(); i > 0; --i) {
    Frame([] { engine::Input::FeedKey(engine::keys::Backspace, true); });
    Frame([] { engine::Input::FeedKey(engine::keys::Backspace, false); });
  }
  Type(field, "Main run");
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::PlayerDataNameKey(0)), "Main run");
  EXPECT_EQ(Shop()->playerPrefEx->GetString(pref_keys::kPlayerDataName), "Main run");

  engine::PlayerPrefs::Save();
  ResetProgramState(7);
  Open(pref_keys::kModeNormal);
  OpenSlotList();
  EXPECT_EQ(NameShown(0), "Main run");
}

}  // namespace
}  // namespace game
