// The configuration object: display language on first and later runs, and the thirteen tables read into
// their fields from a resource folder written by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "game/data/game_manager.h"
#include "support/write_file.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Checks what GameManager::config() builds from a temporary resource folder and one stored
// preference. A test puts its tables and, where needed, a stored language in place, calls Build,
// and then inspects the fields, the preference and the captured log. Build resets the object
// first, so the next config() call constructs a new one from whatever is on disk and in the
// preferences at that moment. The resource root, the preference and the language provider are
// shared by the whole process, so each test has to leave them clean for the next.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test programs running at the same time from deleting each other's
    // folder.
    root_ = fs::temp_directory_path() / ("brawnel-config-" + std::to_string(::getpid()));
    // A folder left by an aborted run could still hold tables, and the missing-table test counts
    // on finding none.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Config");
    engine::Resources::SetRoot(root_);
    // A stored language wins over the system language, so a leftover key would turn a first run
    // into a later one.
    engine::PlayerPrefs::DeleteKey("language");
    GameManager::ResetForTests();
  }
  void TearDown() override {
    GameManager::ResetForTests();
    // The provider is static and outlives the test; SetUp does not clear it, so it has to happen
    // here.
    GameManager::SetSystemLanguageProvider(nullptr);
    engine::PlayerPrefs::DeleteKey("language");
    engine::Resources::SetRoot("");
    fs::remove_all(root_);
  }

  // The name carries no folder or extension: "Level" is written to Config/Level.json under the
  // root.
  void WriteTable(const std::string& name, const std::string& text) {
    test_support::WriteFile(root_ / "Config" / (name + ".json"), text);
  }
  // Every table names its own file in a cell, so a table loaded into the wrong field shows.
  void WriteAllTables() {
    // Dictionary tables are JSON objects keyed by id, so Level becomes {"1": {"source": "Level"}}.
    for (const char* name : {"NpcConfig", "AnimConfig", "SkillsConfig", "BuffConfig", "Level", "FastMode"})
      WriteTable(name, std::string(R"({"1": {"source": ")") + name + R"("}})");
    // The keys are deliberately not in alphabetical order, so a name list that came out sorted
    // would be noticed.
    WriteTable("KizunaBuff", R"({"Zeal": {"source": "KizunaBuff"}, "Abyss": {}, "Mist": {}})");
    // List tables are arrays of rows whose first row names the columns; the row with id 1 holds
    // the file's name under "source".
    for (const char* name : {"ShopConfig", "ShopRefresh", "Language", "MapMonster", "MapMonsterGroup", "Talent"})
      WriteTable(name, std::string(R"([["id", "source"], ["1", ")") + name + R"("]])");
  }
  // Builds a fresh configuration object as a new program run would, reading the platform language as given.
  GameManager& Build(const std::string& systemLanguage) {
    // The text is captured by copy because the provider stays installed after this call returns.
    GameManager::SetSystemLanguageProvider([systemLanguage] { return systemLanguage; });
    GameManager::ResetForTests();
    return GameManager::config();
  }

  fs::path root_;
};

TEST_F(GameManagerTest, FirstRunMapsTheSystemLanguageAndStoresIt) {
  WriteAllTables();
  struct Case {
    const char* system;
    const char* code;
  };
  // Names without a code of their own, such as Dutch or plain Chinese, end up as english, while
  // both Portuguese names share one code.
  const Case cases[] = {
      {"BrazilianPortuguese", "portuguese"}, {"Portuguese", "portuguese"},
      {"Korean", "korea"},                   {"English", "english"},
      {"ChineseSimplified", "chinese"},      {"ChineseTraditional", "traditional_chinese"},
      {"Chinese", "english"},                {"Japanese", "japanese"},
      {"German", "german"},                  {"French", "french"},
      {"Spanish", "spanish"},                {"Italian", "italian"},
      {"Russian", "russian"},                {"Polish", "polish"},
      {"Turkish", "turkish"},                {"Thai", "thai"},
      {"Dutch", "english"},                  {"Unknown", "english"},
      {"korean", "english"},  // names compare exactly
  };
  for (const Case& c : cases) {
    // Without this the code stored by the first row would win in each later row, and all of them
    // would read portuguese.
    engine::PlayerPrefs::DeleteKey("language");
    EXPECT_EQ(Build(c.system).language, c.code) << c.system;
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), c.code) << c.system;
  }
}

TEST_F(GameManagerTest, LaterRunsKeepTheStoredLanguage) {
  WriteAllTables();
  EXPECT_EQ(Build("Korean").language, "korea");
  EXPECT_EQ(Build("Thai").language, "korea");  // the stored choice wins over a changed system language
  engine::PlayerPrefs::SetString("language", "japanese");  // as a language button stores it
  EXPECT_EQ(Build("Thai").language, "japanese");
  EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "japanese");
}

TEST_F(GameManagerTest, AStoredValueThatIsNoLanguageCodeFallsBackToEnglishWithAWarning) {
  WriteAllTables();
  engine::PlayerPrefs::SetString("language", "klingon");
  engine::LogCapture log;
  // Korean as the system language tells the two outcomes apart: a first run would give korea, a
  // rejected stored value gives english.
  EXPECT_EQ(Build("Korean").language, "english");
  EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "english");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"klingon\""));

  // The same key now holds an integer; the bad entry must be replaced by a readable code, not just
  // ignored.
  engine::PlayerPrefs::SetInt("language", 3);  // not even a text
  EXPECT_EQ(Build("Korean").language, "english");
  EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "english");
}

TEST_F(GameManagerTest, AFailureReadingTheSystemLanguageGivesEnglishStored) {
  WriteAllTables();
  // The return type is spelled out because a lambda that only throws would otherwise return void.
  GameManager::SetSystemLanguageProvider([]() -> std::string { throw std::runtime_error("no locale service"); });
  // Build is not used here, since it would install its own provider over the throwing one.
  GameManager::ResetForTests();
  engine::LogCapture log;
  EXPECT_EQ(GameManager::config().language, "english");
  EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "english");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no locale service"));
}

TEST_F(GameManagerTest, TheThirteenTablesGoIntoTheirFieldsAndEverythingElseStartsEmpty) {
  WriteAllTables();
  engine::LogCapture log;
  GameManager& config = Build("English");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(&config, &GameManager::config());
  EXPECT_EQ(&config.GetConfig(), &config);

  // Each field is paired with the file it must come from; two swapped files of the same shape
  // would otherwise load without complaint.
  const std::pair<const DictionaryTable*, const char*> dictionaries[] = {
      {&config.npcList, "NpcConfig"},     {&config.animList, "AnimConfig"}, {&config.skillsList, "SkillsConfig"},
      {&config.buffsList, "BuffConfig"},  {&config.levelList, "Level"},     {&config.fastModeList, "FastMode"}};
  for (const auto& [table, source] : dictionaries)
    EXPECT_EQ(MyReadCSV::FindInList(MyReadCSV::FindInDictionary(*table, 1), "source"), source);
  EXPECT_EQ(MyReadCSV::FindInList(MyReadCSV::FindInDictionary(config.kizunaList, "Zeal"), "source"), "KizunaBuff");
  const std::pair<const ListTable*, const char*> lists[] = {
      {&config.shopList, "ShopConfig"},         {&config.shopRefreshList, "ShopRefresh"},
      {&config.languageList, "Language"},       {&config.mapMonsterList, "MapMonster"},
      {&config.mapMonsterGroupList, "MapMonsterGroup"}, {&config.talentList, "Talent"}};
  for (const auto& [table, source] : lists) EXPECT_EQ(MyReadCSV::FindInList(*table, 1, "source"), source);

  EXPECT_EQ(config.kizunaNameList, (std::vector<std::string>{"Zeal", "Abyss", "Mist"}));
  // Card ids are split at 20000: 19999 is still looked up among the skills, 20000 is the first
  // among the buffs.
  EXPECT_EQ(&config.CardTable(19999), &config.skillsList);
  EXPECT_EQ(&config.CardTable(20000), &config.buffsList);

  EXPECT_FALSE(config.startFighting);
  for (const auto* objects : {&config.textLanguageList, &config.enemyList, &config.friendList, &config.corpseList,
                              &config.enemySkeletonsList, &config.friendSkeletonsList})
    EXPECT_TRUE(objects->empty());
  EXPECT_TRUE(config.petNameList.empty() && config.petList.empty() && config.pet_PetList.empty());
  EXPECT_TRUE(config.m_PetList.petNameList.empty() && config.m_PetList.petList.empty() &&
              config.m_PetList.pet_PetList.empty() && config.m_PetList.petList_talentList.empty() &&
              config.m_PetList.petList_skillsList.empty());
  EXPECT_TRUE(config.soundsNameList.empty() && config.soundsTiemrList.empty());
  // The multipliers start at 1 and the added value at 0, so they change nothing until something
  // sets them.
  EXPECT_EQ(config.pvp_derate_Mul, 1.f);
  EXPECT_EQ(config.pvp_HP_Mul, 1.f);
  EXPECT_EQ(config.boss_weaken_Mul, 1.f);
  EXPECT_EQ(config.boss_Time_Demage_Add, 0.f);
}

// No table is written, so the Config folder exists but is empty. Thirteen errors, one per table,
// show that a missing file does not stop the remaining ones from being tried.
TEST_F(GameManagerTest, MissingTablesAreErrorsNamingEachPathAndReadEmpty) {
  engine::LogCapture log;
  GameManager& config = Build("German");
  EXPECT_EQ(config.language, "german");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 13u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/NpcConfig: table resource not found"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/FastMode: table resource not found"));
  EXPECT_TRUE(config.npcList.empty() && config.languageList.empty() && config.kizunaNameList.empty());
  // A lookup in an empty table gives an empty text instead of failing.
  EXPECT_EQ(MyReadCSV::FindInList(config.languageList, 49, "german"), "");
}

TEST(LanguageCodesTest, FourteenDistinctCodesEachRecognised) {
  // A set drops duplicates, so a code listed twice would not count towards the fourteen.
  const std::set<std::string_view> distinct(kLanguageCodes.begin(), kLanguageCodes.end());
  EXPECT_EQ(distinct.size(), 14u);
  for (const std::string_view code : kLanguageCodes) EXPECT_TRUE(IsLanguageCode(code)) << code;
  // These are near misses: "English" differs only in case, and "korean" is not the code, which is
  // korea.
  for (const std::string_view other : {"", "English", "korean", "brazilian"}) EXPECT_FALSE(IsLanguageCode(other));
}

}  // namespace
}  // namespace game
