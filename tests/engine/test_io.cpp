// The engine's input and output: system language, data folder, atomic files, preferences, JSON, resources.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/system_language.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_folder.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "engine/io/printable_text.h"
#include "engine/io/resources.h"
#include "engine/platform/app_runner.h"
#include "support/scoped_variable.h"
#include "support/write_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_support::WriteFile;

// A fresh folder per test, removed afterwards; the data folder points into it, and every global store the
// test may touch is put back.
class IoTest : public testing::Test {
 protected:
  // The template is changed in place by mkdtemp, which fills in the X letters, so root_ is taken
  // from it afterwards. The run's own data folder has to be asked for before SetDataFolder
  // replaces it.
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "brawnel-io-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    testFolder_ = DataFolder();
    SetDataFolder(root_ / "data");
  }
  // The order matters. The hook goes first because it may refer to locals of a test body that has
  // ended, and Close can still write and so call it. Close comes before the data folder is put
  // back, so a late write cannot land in the run's own folder. The files go last, with an error
  // code so that a failed removal does not throw.
  void TearDown() override {
    testing_hooks::beforeRename = nullptr;
    PlayerPrefs::Close();
    SetDataFolder(testFolder_);
    Resources::SetRoot({});
    std::error_code error;
    fs::remove_all(root_, error);
  }

  fs::path root_;
  fs::path testFolder_;  // the test run's own data folder, put back afterwards
  LogCapture log_;       // expected errors stay off the console
};

// A fake environment for the functions that read one.
auto Environment(std::map<std::string, std::string> variables) {
  // The lambda owns the map, so the pointers it returns stay valid as long as the lambda does. An
  // unset name gives null and a name set to nothing gives "", a difference several cases below
  // depend on.
  return [variables = std::move(variables)](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

// Case does not matter ("EN_us"), a hyphen works like an underscore, and the encoding after a dot
// or the modifier after an at sign is ignored. For Chinese the script wins over the region:
// "zh_HK.Big5" is Traditional, but "zh-Hans-HK" is Simplified. A language without a region still
// has an answer, while a region without a language ("_US") has none.
TEST(SystemLanguage, FromLocale) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_SG", "ChineseSimplified"},   {"zh_Hans", "ChineseSimplified"},
      {"zh-Hans-HK", "ChineseSimplified"},  {"zh_TW", "ChineseTraditional"},  {"zh_HK.Big5", "ChineseTraditional"},
      {"zh_MO", "ChineseTraditional"},      {"zh_Hant", "ChineseTraditional"}, {"zh", "Chinese"},
      {"pt_BR.UTF-8", "BrazilianPortuguese"}, {"pt-BR", "BrazilianPortuguese"}, {"pt_PT", "Portuguese"},
      {"pt", "Portuguese"},                 {"ko_KR.EUC-KR", "Korean"},       {"ja_JP", "Japanese"},
      {"de_DE@euro", "German"},             {"fr_CA", "French"},              {"es_MX", "Spanish"},
      {"en_US.UTF-8", "English"},           {"EN_us", "English"},             {"nl_BE", "Dutch"},
      {"ar_EG", "Arabic"},                  {"th_TH", "Thai"},                {"tr_TR", "Turkish"},
      {"ru_RU.KOI8-R", "Russian"},          {"pl_PL", "Polish"},              {"it_IT", "Italian"},
      {"vi_VN", "Vietnamese"},              {"id_ID", "Indonesian"},          {"nb_NO", "Norwegian"},
      {"sr_RS@latin", "SerboCroatian"},     {"C", "Unknown"},                 {"POSIX", "Unknown"},
      {"C.UTF-8", "Unknown"},               {"", "Unknown"},                  {"xx_YY", "Unknown"},
      {"_US", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemLanguageNameFromLocale(c.locale), c.language) << c.locale;
}

// LANGUAGE is asked first and may hold a list split by colons, of which the first entry that is
// not empty counts: ":ja" gives Japanese. LC_ALL and LC_MESSAGES both come before LANG. A variable
// set to nothing is passed over as if it were unset.
TEST(SystemLanguage, FromEnvironmentInGettextOrder) {
  const struct {
    std::map<std::string, std::string> environment;
    const char* language;
  } cases[] = {
      {{{"LANGUAGE", "fr:de"}, {"LANG", "en_US.UTF-8"}}, "French"},
      {{{"LANGUAGE", ":ja"}, {"LANG", "en_US"}}, "Japanese"},
      {{{"LANGUAGE", "pt_BR:pt"}}, "BrazilianPortuguese"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_US"}}, "German"},
      {{{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "en_US"}}, "Korean"},
      {{{"LC_ALL", ""}, {"LANG", "zh_TW.UTF-8"}}, "ChineseTraditional"},
      {{{"LC_ALL", "C"}, {"LANG", "fr_FR"}}, "Unknown"},  // LC_ALL decides, and C names no language
      {{}, "Unknown"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SystemLanguageNameFromEnvironment(Environment(c.environment)), c.language) << c.language;
}

// XDG_DATA_HOME is used when it is absolute; a relative or empty one falls back to .local/share
// under HOME. HOME must be absolute as well, and "~" is not expanded, so it counts as relative and
// gives an empty path.
TEST(DataFolderTest, DefaultFollowsXdgThenHome) {
  const struct {
    std::map<std::string, std::string> environment;
    fs::path folder;
  } cases[] = {
      {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/ana"}}, "/x/data/brawnel"},
      {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/ana"}}, "/home/ana/.local/share/brawnel"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ana"}}, "/home/ana/.local/share/brawnel"},
      {{{"HOME", "/root"}}, "/root/.local/share/brawnel"},
      {{{"XDG_DATA_HOME", "data"}, {"HOME", "home/ana"}}, ""},  // relative: it would move with the current folder
      {{{"HOME", "~"}}, ""},
      {{{"HOME", ""}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultDataFolder(Environment(c.environment)), c.folder) << c.folder;
}

TEST_F(IoTest, DataFolderIsCreatedOnFirstUse) {
  const fs::path folder = root_ / "nested" / "data";
  // Setting the folder only records the path. The first call of DataFolder makes it, missing
  // parents included, which is why it does not exist between the two.
  SetDataFolder(folder);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(DataFolder(), folder);
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(IoTest, DataFolderThatCannotBeCreatedIsOneClearError) {
  // A file where a parent folder should be makes creation fail for the superuser too.
  WriteFile(root_ / "blocker", "a file where a folder should be");
  const fs::path folder = root_ / "blocker" / "data";
  SetDataFolder(folder);
  EXPECT_EQ(DataFolder(), folder);
  // The second call still returns the path but does not report the failure again, which the count
  // of one error below relies on.
  EXPECT_EQ(DataFolder(), folder);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, folder.string()));
}

// No shared fallback such as the system's temporary folder: without a usable home there is no data folder,
// the app refuses to start without --data-dir, and the settings are written nowhere.
TEST_F(IoTest, NoUsableHomeMeansNoDataFolderAndNothingWrittenAnywhere) {
  // Either variable with an absolute path would give a default folder, so both have to be gone for
  // the length of the test.
  const test_support::ScopedVariable noXdg("XDG_DATA_HOME", nullptr);
  const test_support::ScopedVariable noHome("HOME", nullptr);
  SetDataFolder({});
  EXPECT_EQ(DataFolder(), fs::path());
  EXPECT_EQ(DataFolder(), fs::path());
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
  EXPECT_NE(DataFolderProblem().find("--data-dir"), std::string::npos);

  AppOptions options;
  options.headless = true;
  // Headless, so that the refusal is tested without needing a display.
  EXPECT_EQ(RunApp(options), kStatusCannotStart);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Give one with --data-dir"));

  const fs::path before = fs::current_path();
  // With no data folder, a careless write would go to a relative path and so into the current
  // folder. Making the empty root_ current turns such a write into an entry that the count below
  // would find.
  fs::current_path(root_);
  PlayerPrefs::SetInt("volume", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("volume"), 3);  // the session keeps it
  EXPECT_FALSE(PlayerPrefs::Save());
  // Close may try once more to write the value, so it has to happen while root_ is still the
  // current folder.
  PlayerPrefs::Close();
  fs::current_path(before);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 0);

  // Given a folder it starts: it opens its log there and goes on to look for a scene (this test has none).
  options.dataDir = (root_ / "given").string();
  // The status 1 comes from the missing scene, a later step than the folder check, so the app got
  // past the refusal seen above.
  EXPECT_EQ(RunApp(options), 1);
  // The app leaves its log open inside root_, so it is closed here before TearDown deletes that
  // folder.
  Debug::CloseLogFile();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "No scene is registered"));
  EXPECT_TRUE(fs::exists(root_ / "given" / "brawnel.log"));
}

TEST_F(IoTest, RelativeDataFolderIsTakenFromTheCurrentFolder) {
  const fs::path before = fs::current_path();
  // The folder is current only while the relative path is set. Changing back before the first
  // DataFolder call shows that the path was fixed when it was given, not when it was used.
  fs::current_path(root_);
  SetDataFolder("saves");
  fs::current_path(before);
  EXPECT_EQ(DataFolder(), root_ / "saves");
  EXPECT_TRUE(fs::is_directory(root_ / "saves"));
  EXPECT_EQ(DataFolderProblem(), "");
}

TEST_F(IoTest, AtomicWriteCreatesAndReplacesLeavingNoTemporary) {
  const fs::path file = root_ / "save.json";
  ASSERT_TRUE(WriteFileAtomic(file, "first"));
  EXPECT_EQ(ReadFile(file), "first");
  // The length is given because the text holds a zero byte; without it the string would end after
  // "two".
  const std::string binary("two\0lines\n", 10);
  ASSERT_TRUE(WriteFileAtomic(file, binary));
  EXPECT_EQ(ReadFile(file), binary);
  EXPECT_FALSE(fs::exists(root_ / "save.json.tmp"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(IoTest, AtomicWriteFailureNamesPathAndReasonAndKeepsWhatIsThere) {
  // The parent folder is missing and the writer does not make it. The error names the temporary
  // file, since that is the one that could not be opened.
  EXPECT_FALSE(WriteFileAtomic(root_ / "missing" / "save.json", "x"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, (root_ / "missing" / "save.json.tmp").string()));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "No such file or directory"));

  // A folder in the target's place: the rename fails, what is there stays, and no temporary is left.
  const fs::path folder = root_ / "save.json";
  // Putting a file inside makes save.json a folder that is not empty, which a rename cannot
  // replace. This time the error names the target, because the temporary was written without
  // trouble.
  WriteFile(folder / "inside", "old");
  EXPECT_FALSE(WriteFileAtomic(folder, "new"));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Cannot replace " + folder.string()));
  EXPECT_EQ(ReadFile(folder / "inside"), "old");
  EXPECT_FALSE(fs::exists(root_ / "save.json.tmp"));
}

// Whatever a crash or a stranger left under the temporary's name, the write goes through, and nothing it
// did not create is changed or removed.
TEST_F(IoTest, LeftoverTemporaryOfAnyKindDoesNotBlockAWrite) {
  const fs::path file = root_ / "save.json";
  const fs::path temp = root_ / "save.json.tmp";
  const fs::path outside = root_ / "outside.txt";
  // An ordinary leftover is written over and then renamed onto the target, so it is gone
  // afterwards. The other kinds cannot be reused: the write takes a longer temporary name,
  // starting with "save.json.tmp.", and leaves what it found in place.
  const struct {
    const char* kind;
    std::function<void()> make;
    bool kept;  // still there, as it was, after the write
  } cases[] = {
      {"file", [&] { WriteFile(temp, "half a save"); }, false},
      // Only the superuser can write a read-only file: anyone else steps around it.
      {"read-only file", [&] { WriteFile(temp, "x"); fs::permissions(temp, fs::perms::owner_read); }, ::geteuid() != 0},
      {"folder", [&] { WriteFile(temp / "inside", "x"); }, true},
      {"link", [&] { fs::create_symlink(outside, temp); }, true},
      {"pipe", [&] { ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0); }, true},
  };
  for (const auto& c : cases) {
    // Written again for each case, because the link case points at this file and a write that
    // followed the link would change it.
    WriteFile(outside, "not ours");
    c.make();
    ASSERT_TRUE(WriteFileAtomic(file, c.kind)) << c.kind;
    EXPECT_EQ(ReadFile(file), c.kind);
    EXPECT_EQ(ReadFile(outside), "not ours") << c.kind;
    // Looks at the entry itself. Following the link would answer for the file it points to and not
    // for the leftover.
    EXPECT_EQ(fs::exists(fs::symlink_status(temp)), c.kept) << c.kind;
    EXPECT_EQ(log_.Count(LogLevel::Error), 0u) << c.kind;
    for (const auto& entry : fs::directory_iterator(root_))  // no temporary of its own left behind
      EXPECT_FALSE(entry.path().filename().string().starts_with("save.json.tmp.")) << entry.path();
    // Frees the name for the next case; for a link this removes the link and not its target.
    fs::remove_all(temp);
  }
}

TEST_F(IoTest, WriteStoppedBeforeRenameLeavesTargetUntouched) {
  const fs::path file = root_ / "save.json";
  ASSERT_TRUE(WriteFileAtomic(file, "old"));
  fs::path hookedTarget;
  // Called once the temporary is complete and before it is renamed, with the path of the target.
  // Returning false ends the write there, as if the process had died at that moment.
  testing_hooks::beforeRename = [&](const fs::path& target) {
    hookedTarget = target;
    return false;
  };
  EXPECT_FALSE(WriteFileAtomic(file, "new"));
  EXPECT_EQ(hookedTarget, file);
  EXPECT_EQ(ReadFile(file), "old");
  EXPECT_EQ(ReadFile(root_ / "save.json.tmp"), "new");  // what a dying process leaves behind
}

TEST_F(IoTest, ReadFileOfMissingFileOrFolderOrPipeIsNothingAndSaysWhy) {
  ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0644), 0);
  // A link to itself can never be resolved, so opening it fails for the superuser too.
  fs::create_symlink(root_ / "loop", root_ / "loop");
  const struct {
    fs::path path;
    std::errc reason;
  } cases[] = {
      {root_ / "absent", std::errc::no_such_file_or_directory},
      {root_, std::errc::is_a_directory},
      {root_ / "pipe", std::errc::invalid_argument},  // returns at once: no writer is waited for
      {root_ / "loop", std::errc::too_many_symbolic_link_levels},
  };
  for (const auto& c : cases) {
    std::error_code error;
    EXPECT_EQ(ReadFile(c.path, &error), std::nullopt) << c.path;
    EXPECT_EQ(error, c.reason) << c.path << ": " << error.message();
  }
  WriteFile(root_ / "plain", "text");
  // Starts out holding an error, so the last check proves that a successful read clears it and
  // does not merely leave it alone.
  std::error_code error = std::make_error_code(std::errc::io_error);
  EXPECT_EQ(ReadFile(root_ / "plain", &error), "text");
  EXPECT_FALSE(error);
}

TEST_F(IoTest, PrefsSurviveCloseAndReopenBitForBit) {
  const fs::path file = root_ / "prefs.json";
  PlayerPrefs::Open(file);
  // Values that a careless trip through text would change: negative zero, the smallest subnormal,
  // the largest finite float and a third. JSON has no number for the infinities, so the store
  // needs another form for them. 16777217 is one past 2^24 and already rounds to 16777216 as a
  // float.
  const float floats[] = {0.1f, -0.0f, 1e-45f, 3.4028235e38f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 16777217.0f, 1.0f / 3.0f};
  for (std::size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
  // Kept out of the array because the bits of a NaN are not promised to survive; it is only
  // checked to be one.
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetInt("level", 42);
  PlayerPrefs::SetInt("min", INT32_MIN);
  PlayerPrefs::SetString("name", "Zoë 你好 🎮 \"quoted\" \\ back\nline");
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::SetString("ключ", "value under a unicode key");
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");
  PlayerPrefs::Close();

  PlayerPrefs::Open(file);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const float back = PlayerPrefs::GetFloat("f" + std::to_string(i));
    // The bits are compared because == calls negative zero and zero equal, and so would miss a
    // lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(floats[i])) << floats[i];
  }
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 42);
  EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë 你好 🎮 \"quoted\" \\ back\nline");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  // The default differs from the stored text, so an empty answer shows that the entry was found.
  EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
  EXPECT_EQ(PlayerPrefs::GetString("ключ"), "value under a unicode key");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_FALSE(PlayerPrefs::IsDirty());
  EXPECT_EQ(log_.entries().size(), 0u);
}

// A value is given back only as the type it was set with: the int 3 is not turned into a float,
// and 0.5 is not cut down to an int. Without a default of the caller's own, a mismatch gives 0, as
// for "name".
TEST_F(IoTest, PrefsGetOfMissingKeyOrOtherTypeGivesTheDefault) {
  PlayerPrefs::Open(root_ / "prefs.json");
  PlayerPrefs::SetInt("count", 3);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("name", "x");
  EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("count", 9.0f), 9.0f);
  EXPECT_EQ(PlayerPrefs::GetString("count", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("name"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
  PlayerPrefs::SetString("count", "now text");  // a set replaces the type too
  EXPECT_EQ(PlayerPrefs::GetInt("count", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("count"), "now text");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  PlayerPrefs::Close();
  PlayerPrefs::Open(root_ / "prefs.json");
  EXPECT_FALSE(PlayerPrefs::HasKey("name"));
}

TEST_F(IoTest, PrefsOpenLazilyInTheDataFolderAndWriteOnlyWhenFlushed) {
  // Drops any store that is still open, so that the next call has to open one by itself in the
  // data folder chosen by SetUp.
  PlayerPrefs::Close();
  PlayerPrefs::SetInt("runs", 1);
  const fs::path file = root_ / "data" / "prefs.json";
  EXPECT_EQ(PlayerPrefs::FilePath(), file);
  EXPECT_TRUE(PlayerPrefs::IsDirty());
  EXPECT_FALSE(fs::exists(file));  // nothing written until the frame's flush
  PlayerPrefs::FlushIfDirty();
  EXPECT_FALSE(PlayerPrefs::IsDirty());

  // The raw file, read as a restarted process would read it.
  const std::optional<JsonValue> saved = JsonValue::Parse(ReadFile(file).value_or(""), nullptr);
  ASSERT_TRUE(saved);
  const JsonValue* runs = saved->Find("runs");
  ASSERT_NE(runs, nullptr);
  // Each entry is an object with its type under "t" and its value under "v", which is how the
  // store can tell an int from a float after a restart.
  EXPECT_EQ(runs->Find("t")->AsString(), "int");
  EXPECT_EQ(runs->Find("v")->AsInt32(), 1);
}

// Widened to a double, 0.1f would be written as 0.10000000149011612. The shortest text that reads
// back as the same float is "0.1", so nothing is lost and the file stays readable.
TEST_F(IoTest, PrefsFloatIsWrittenAsItsShortestText) {
  const fs::path file = root_ / "prefs.json";
  PlayerPrefs::Open(file);
  PlayerPrefs::SetFloat("volume", 0.1f);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::optional<JsonValue> saved = JsonValue::Parse(ReadFile(file).value_or(""), nullptr);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Find("volume")->Find("t")->AsString(), "float");
  EXPECT_EQ(saved->Find("volume")->Find("v")->NumberText(), "0.1");
}

TEST_F(IoTest, PrefsWriteInterruptedBeforeRenameKeepsTheOldValues) {
  const fs::path file = root_ / "prefs.json";
  PlayerPrefs::Open(file);
  PlayerPrefs::SetInt("gold", 100);
  PlayerPrefs::SetString("hero", "knight");
  ASSERT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::SetInt("gold", 250);
  PlayerPrefs::SetInt("gems", 5);
  testing_hooks::beforeRename = [](const fs::path&) { return false; };
  // The failed save leaves the store dirty and the new values in memory, so Close below will try
  // to write them again.
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::IsDirty());
  PlayerPrefs::Close();  // its flush dies before the rename too: the process is gone
  // Cleared only after Close, whose flush would otherwise succeed and put gold 250 on the disk.
  testing_hooks::beforeRename = nullptr;

  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("gold"), 100);
  EXPECT_EQ(PlayerPrefs::GetString("hero"), "knight");
  EXPECT_FALSE(PlayerPrefs::HasKey("gems"));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);  // the stale .tmp beside it is no problem
}

TEST_F(IoTest, PrefsFrameFlushRetriesAFailedWriteOnlyAfterTheNextChange) {
  PlayerPrefs::Open(root_ / "prefs.json");
  // Counts the writes that get as far as the rename. Three flushes after one change make one
  // attempt, so a broken disk is not tried again on each frame. The second change allows attempt
  // 2, and the explicit Save makes attempt 3 although nothing has changed since.
  int attempts = 0;
  testing_hooks::beforeRename = [&](const fs::path&) {
    ++attempts;
    return false;
  };
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::FlushIfDirty();
  PlayerPrefs::FlushIfDirty();
  PlayerPrefs::FlushIfDirty();
  EXPECT_EQ(attempts, 1);
  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::FlushIfDirty();
  EXPECT_EQ(attempts, 2);
  EXPECT_FALSE(PlayerPrefs::Save());  // an explicit save always tries
  EXPECT_EQ(attempts, 3);
  testing_hooks::beforeRename = nullptr;
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::IsDirty());
}

TEST_F(IoTest, PrefsCorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  const fs::path file = root_ / "prefs.json";
  const fs::path aside = root_ / "prefs.json.corrupt";
  // An object cut short, valid JSON that is not an object, an empty file and plain junk. All of
  // them count as corrupt, the empty file included.
  for (const std::string contents : {"{\"volume\": {\"t\": \"float\", \"v\": 0.5", "[1, 2]", "", "\x01\xff junk"}) {
    log_.Clear();
    // Removes the copy of the last round; with it in place the next copy would go to a numbered
    // name and the check below would read the wrong one.
    fs::remove(aside);
    WriteFile(file, contents);
    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("volume")) << contents;
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1u) << contents;
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, file.string())) << contents;
    EXPECT_EQ(ReadFile(aside), contents);
    PlayerPrefs::Close();
  }
  // The next run starts clean and quietly, and new values are saved normally.
  log_.Clear();
  PlayerPrefs::Open(file);
  PlayerPrefs::SetFloat("volume", 0.75f);
  PlayerPrefs::Close();
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
  EXPECT_EQ(log_.entries().size(), 0u);
}

TEST_F(IoTest, PrefsFileWithSomeBadEntriesKeepsTheGoodOnes) {
  const fs::path file = root_ / "prefs.json";
  // Three of the five entries are bad: text where an int belongs, a type the store does not know,
  // and 1.5 as an int, which is refused and not rounded.
  const std::string contents =
      R"({"good": {"t": "int", "v": 5}, "bad": {"t": "int", "v": "five"}, "odd": {"t": "colour", "v": 1},)"
      R"( "frac": {"t": "int", "v": 1.5}, "text": {"t": "string", "v": "ok"}})";
  WriteFile(file, contents);
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
  EXPECT_EQ(PlayerPrefs::GetString("text"), "ok");
  EXPECT_FALSE(PlayerPrefs::HasKey("bad"));
  EXPECT_FALSE(PlayerPrefs::HasKey("frac"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "3 unreadable entries"));
  // The copy holds the whole original file, so the entries dropped from the store can still be
  // found after the clean file replaces it.
  EXPECT_EQ(ReadFile(root_ / "prefs.json.corrupt"), contents);
  EXPECT_TRUE(PlayerPrefs::IsDirty());  // the good ones are written back to a clean file
  PlayerPrefs::Close();
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
}

// A file that cannot be read may hold the player's settings: the store runs on defaults, says so once at the
// start and once at the first refused save, and leaves the file exactly as it was. Every case but the missing
// permission (which the superuser ignores) fails as the superuser too, as CI runs.
TEST_F(IoTest, PrefsFileThatCannotBeReadIsNeverOverwritten) {
  const fs::path file = root_ / "prefs.json";
  const fs::path settings = root_ / "settings.json";
  std::string saved;  // the player's settings behind the unreadable name, for the cases that have some
  // Lets the store itself write real settings, then keeps the exact bytes so that a case can show
  // later that not one of them changed.
  auto saveSettings = [&](const fs::path& where) {
    PlayerPrefs::Open(where);
    PlayerPrefs::SetInt("volume", 7);
    PlayerPrefs::Close();
    saved = ReadFile(where).value_or("");
  };
  // The cases share the name prefs.json and differ in why it cannot be read. The undo is null
  // where no settings lie behind the name and there is nothing to bring back.
  const struct {
    const char* kind;
    std::function<void()> make;
    std::function<void()> undo;  // makes the settings readable under the name again (cases that have some)
    bool superuserReadsIt;
  } cases[] = {
      {"folder", [&] { WriteFile(file / "inside", "x"); }, nullptr, false},
      {"pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, nullptr, false},
      {"link loop", [&] { fs::create_symlink(file, file); }, nullptr, false},
      {"settings behind more links than the system follows",
       [&] {
         saveSettings(settings);
         // Linux follows at most 40 links in one lookup. The loop builds link1 to link41, the last
         // pointing at the settings, and prefs.json then points at link1, which makes 42 steps.
         constexpr int kLinks = 41;
         fs::path next = settings;
         for (int i = kLinks; i > 0; --i) {
           const fs::path link = root_ / ("link" + std::to_string(i));
           fs::create_symlink(next, link);
           next = link;
         }
         fs::create_symlink(next, file);
       },
       [&] {
         // Removes the link alone and points the name straight at the settings, so one step is
         // enough to read them.
         fs::remove(file);
         fs::create_symlink(settings, file);
       },
       false},
      {"file without read permission",
       [&] {
         saveSettings(file);
         fs::permissions(file, fs::perms::none);
       },
       [&] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); }, true},
  };
  for (const auto& c : cases) {
    if (c.superuserReadsIt && ::geteuid() == 0) continue;
    c.make();
    // Taken without following links, so a link that was replaced by a plain file would show up as
    // a change of type.
    const fs::file_status before = fs::symlink_status(file);
    log_.Clear();
    PlayerPrefs::Open(file);
    EXPECT_FALSE(PlayerPrefs::HasKey("volume")) << c.kind;
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, file.string() + " cannot be read")) << c.kind;
    PlayerPrefs::SetInt("volume", 1);
    EXPECT_FALSE(PlayerPrefs::Save()) << c.kind;
    // The flush and the Close below also have a change to write and a file they must not touch,
    // yet neither adds a warning to the two counted further down.
    PlayerPrefs::FlushIfDirty();
    PlayerPrefs::SetInt("volume", 2);
    EXPECT_FALSE(PlayerPrefs::Save()) << c.kind;
    PlayerPrefs::Close();
    EXPECT_EQ(log_.Count(LogLevel::Warning), 2u) << c.kind;  // the open, and the first refused save
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Preferences are not saved")) << c.kind;
    EXPECT_EQ(fs::symlink_status(file).type(), before.type()) << c.kind;
    EXPECT_FALSE(fs::exists(root_ / "prefs.json.corrupt")) << c.kind;
    if (c.undo) {
      c.undo();
      // Compares the raw bytes before the store is opened again, so that nothing the store does on
      // opening can hide a change.
      EXPECT_EQ(ReadFile(file), saved) << c.kind;
      PlayerPrefs::Open(file);
      EXPECT_EQ(PlayerPrefs::GetInt("volume"), 7) << c.kind;
      PlayerPrefs::Close();
    }
    fs::remove_all(file);
  }
}

TEST_F(IoTest, PrefsEveryCorruptFileIsKeptInItsOwnCopy) {
  const fs::path file = root_ / "prefs.json";
  const std::string versions[] = {"{first", "[\"second\"]", "third"};
  // In each round Open moves the bad file to the next free name and Close writes a good one in its
  // place, which the next round overwrites with new bad contents. Earlier copies are never reused,
  // so the names run .corrupt, .corrupt.1, .corrupt.2.
  for (const std::string& contents : versions) {
    WriteFile(file, contents);
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("runs", 1);
    PlayerPrefs::Close();
  }
  EXPECT_EQ(ReadFile(root_ / "prefs.json.corrupt"), versions[0]);
  EXPECT_EQ(ReadFile(root_ / "prefs.json.corrupt.1"), versions[1]);
  EXPECT_EQ(ReadFile(root_ / "prefs.json.corrupt.2"), versions[2]);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "keeping it as " + (root_ / "prefs.json.corrupt.2").string()));
  // Reads the good file that the last round's Close wrote.
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("runs"), 1);
}

TEST_F(IoTest, PrefsSaveStepsAroundALeftoverTemporaryFileOrFolder) {
  const fs::path file = root_ / "prefs.json";
  const fs::path temp = root_ / "prefs.json.tmp";
  // The plain file has to come first. Its save renames it away, which leaves the name free to
  // become a folder in the second round.
  for (const bool folder : {false, true}) {
    if (folder) WriteFile(temp / "inside", "x");
    else WriteFile(temp, "{\"half");
    PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("level", folder ? 2 : 1);
    EXPECT_TRUE(PlayerPrefs::Save()) << folder;
    PlayerPrefs::Close();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), folder ? 2 : 1) << folder;
    PlayerPrefs::Close();
  }
  EXPECT_EQ(ReadFile(temp / "inside"), "x");
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

// The warning quotes the file's bytes through the parser's message: none of them reaches the terminal raw.
TEST_F(IoTest, PrefsCorruptWarningEscapesTheBytesItQuotes) {
  const fs::path file = root_ / "prefs.json";
  // C2 9B is the UTF-8 form of a control character that some terminals take as the start of a
  // command, and FF and FE never occur in UTF-8. The text is also left unclosed, so the parser has
  // to complain and quote it.
  WriteFile(file, "[\"\xc2\x9b\xff\xfe");
  PlayerPrefs::Open(file);
  // Stops the test if there is no warning, since front() of an empty list must not be called.
  ASSERT_EQ(log_.Count(LogLevel::Warning), 1u);
  const std::string warning = log_.entries().front().message;
  for (const char raw : {'\x9b', '\xff', '\xfe'}) EXPECT_EQ(warning.find(raw), std::string::npos) << warning;
  EXPECT_NE(warning.find("\\xC2\\x9B\\xFF"), std::string::npos) << warning;
}

TEST(PrintableText, EscapesControlsAndInvalidUtf8AndKeepsTheRest) {
  // A backslash is doubled so that a real one cannot be taken for the start of an escape. A line
  // break becomes \x0A and keeps the output on one line, while valid text outside ASCII, emoji
  // included, passes unchanged. C3 at the end opens a sequence that never finishes, so it is
  // escaped like any other invalid byte.
  const struct {
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"plain text", "plain text"},
      {"Zoë 你好 🎮", "Zoë 你好 🎮"},
      {"tab\tnew\nline", "tab\\x09new\\x0Aline"},
      {"\x1b[31mred", "\\x1B[31mred"},
      {"del\x7f", "del\\x7F"},
      {"c1 \xc2\x9b", "c1 \\xC2\\x9B"},  // a terminal's one-byte escape, in UTF-8
      {"bad \xff\xc3", "bad \\xFF\\xC3"},
      {"back\\slash", "back\\\\slash"},
      {std::string("nul\0", 4), "nul\\x00"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.bytes), c.shown) << c.shown;
}

TEST(Json, CompactDumpGivesBackTheTextInFileOrder) {
  // Numbers have to keep the text they were written with: -0.5e3 does not become -500, nor 0.10
  // become 0.1. The large one is the highest unsigned 64-bit value, which neither a signed integer
  // nor a double can hold exactly.
  const std::string text =
      R"({"zeta":1,"alpha":[true,false,null],"mid":{"y":"b","x":"a"},"num":-0.5e3,"big":18446744073709551615,)"
      R"("neg":-9223372036854775808,"f":0.10,"s":"tab\tquote\"slash\\","empty":{},"none":[]})";
  std::string error;
  const std::optional<JsonValue> value = JsonValue::Parse(text, &error);
  ASSERT_TRUE(value) << error;
  EXPECT_EQ(value->Dump(), text);
  ASSERT_EQ(value->members().size(), 10u);
  EXPECT_EQ(value->members()[0].first, "zeta");
  EXPECT_EQ(value->members()[1].first, "alpha");
  EXPECT_EQ(value->Find("mid")->members()[0].first, "y");
  // Indentation is only layout, so the indented text has to parse to an equal value.
  EXPECT_EQ(JsonValue::Parse(value->Dump(2), nullptr), value);
}

TEST(Json, IndentedDump) {
  JsonValue value = JsonValue::MakeObject();
  value.Set("name", "Ana");
  // Set returns the value now stored in the object, so Push adds to that list and not to a
  // temporary copy.
  value.Set("list", JsonValue::MakeArray()).Push(1);
  value.Find("list")->Push(JsonValue::MakeObject());
  EXPECT_EQ(value.Dump(2), "{\n  \"name\": \"Ana\",\n  \"list\": [\n    1,\n    {}\n  ]\n}");
}

TEST(Json, ParseErrorsNameLineAndColumn) {
  // Lines and columns count from 1 and point at the character that could not be accepted. In the
  // first case the third line is two spaces, "b", a colon and a space, so the brace stands in
  // column 8. In the second the word breaks off at the bracket, in column 5.
  const struct {
    const char* text;
    const char* where;
  } cases[] = {
      {"{\n  \"a\": 1,\n  \"b\": }", "line 3, column 8"},
      {"[1, 2,\n tru]", "line 2, column 5"},
      {"", "line 1, column 1"},
      {"{\"a\": 1} x", "line 1, column 10"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(JsonValue::Parse(c.text, &error), std::nullopt) << c.text;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    // The parser library's own exception tag must stay out of the message.
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
  }
}

TEST(Json, UnicodeEscapesAndRawTextBothReadAsUtf8) {
  const std::optional<JsonValue> value =
      JsonValue::Parse(R"(["\u00e9\u4f60\ud83c\udfae", "é你🎮", "\u0001"])", nullptr);
  ASSERT_TRUE(value);
  // The last two escapes are a surrogate pair and have to join into one character, not two.
  EXPECT_EQ((*value)[0].AsString(), "é你🎮");
  EXPECT_EQ((*value)[1].AsString(), "é你🎮");
  // UTF-8 is written as is; control characters are escaped.
  EXPECT_EQ(value->Dump(), R"(["é你🎮","é你🎮","\u0001"])");
  // Bytes that are not UTF-8 never make a file that cannot be read back.
  const JsonValue broken(std::string("a\xff" "b\xe4\xbd"));
  // Each bad byte is replaced by U+FFFD, which is EF BF BD. The lone FF gives one, and the
  // sequence cut short after E4 BD gives two, one for each of its bytes.
  EXPECT_EQ(broken.Dump(), "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\"");
  EXPECT_TRUE(JsonValue::Parse(broken.Dump(), nullptr));
  // Reading is stricter than writing: a bad byte in a file is refused and not replaced.
  EXPECT_EQ(JsonValue::Parse("\"\xff\"", nullptr), std::nullopt);
}

TEST(Json, NumberAccessors) {
  // A whole number counts however it is written, so 3e2 gives 300 and -3.0 gives -3. 1.5 is not
  // cut down and 1e20 does not fit, so both give the fallback.
  const struct {
    const char* text;
    int64_t asInt64;  // with fallback -1
    double asDouble;
  } cases[] = {
      {"3", 3, 3.0},      {"-3.0", -3, -3.0},   {"3e2", 300, 300.0},     {"1.5", -1, 1.5},
      {"1e20", -1, 1e20}, {"9223372036854775807", INT64_MAX, 9223372036854775807.0},
  };
  for (const auto& c : cases) {
    const std::optional<JsonValue> value = JsonValue::Parse(c.text, nullptr);
    ASSERT_TRUE(value && value->IsNumber()) << c.text;
    EXPECT_EQ(value->NumberText(), c.text);
    EXPECT_EQ(value->AsInt64(-1), c.asInt64) << c.text;
    EXPECT_EQ(value->AsDouble(), c.asDouble) << c.text;
  }
  EXPECT_EQ(JsonValue::Parse("0.1", nullptr)->AsFloat(), 0.1f);
  // Above the 32-bit limit of 2147483647, so the fallback comes back and the number does not wrap
  // around.
  EXPECT_EQ(JsonValue::Parse("3000000000", nullptr)->AsInt32(-1), -1);
  EXPECT_EQ(JsonValue(0.1f).NumberText(), "0.1");
  // The fallback of 1 has no sign bit, so a failed read could not pass for negative zero.
  EXPECT_TRUE(std::signbit(JsonValue::Parse(JsonValue(-0.0f).Dump(), nullptr)->AsFloat(1)));
  EXPECT_EQ(JsonValue(UINT64_MAX).NumberText(), "18446744073709551615");
  // JSON cannot write an infinity, so the value becomes null.
  EXPECT_TRUE(JsonValue(std::numeric_limits<double>::infinity()).IsNull());
  // Another type gives the fallback.
  const JsonValue text("12");
  // Text that looks like a number is not converted.
  EXPECT_EQ(text.AsInt32(-1), -1);
  EXPECT_EQ(text.AsFloat(2.5f), 2.5f);
  EXPECT_EQ(JsonValue(12).AsString(), "");
  EXPECT_EQ(JsonValue(12).AsBool(true), true);
}

TEST(Json, ObjectsAndArraysEdit) {
  JsonValue value;  // null turns into an object on the first Set
  value.Set("a", 1);
  value.Set("b", 2);
  value.Set("a", "replaced");  // keeps its place
  EXPECT_EQ(value.Dump(), R"({"a":"replaced","b":2})");
  EXPECT_EQ(value.Find("missing"), nullptr);
  EXPECT_EQ(value.size(), 2u);
  // Once a value is an object it does not turn into an array, and the other way round: the wrong
  // edit throws and does not discard what is there. Looking up a key in an array is harmless and
  // just finds nothing.
  EXPECT_THROW(value.Push(1), std::logic_error);
  EXPECT_THROW(value[0], std::out_of_range);

  JsonValue list;
  list.Push(true);
  list.Push(nullptr);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].AsBool());
  EXPECT_TRUE(list[1].IsNull());
  EXPECT_THROW(list[2], std::out_of_range);
  EXPECT_THROW(list.Set("k", 1), std::logic_error);
  EXPECT_EQ(list.Find("k"), nullptr);

  // A key repeated in a file: the last value wins, at the first one's place.
  EXPECT_EQ(JsonValue::Parse(R"({"k":1,"j":2,"k":3})", nullptr)->Dump(), R"({"k":3,"j":2})");
}

TEST(Json, LargeObjectsFindEveryKeyAndKeepOrder) {
  constexpr int kRows = 5000;
  JsonValue table = JsonValue::MakeObject();
  // Counts down, so the order of insertion differs from both numeric and alphabetical order, and
  // front() can tell whether it was kept.
  for (int i = kRows - 1; i >= 0; --i) table.Set("row" + std::to_string(i), i);
  table.Set("row17", -17);  // a replace once the index exists
  ASSERT_EQ(table.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(table.members().front().first, "row4999");
  std::optional<JsonValue> reparsed = JsonValue::Parse(table.Dump(), nullptr);
  ASSERT_TRUE(reparsed);
  for (int i = 0; i < kRows; ++i) {
    const JsonValue* row = reparsed->Find("row" + std::to_string(i));
    ASSERT_NE(row, nullptr) << i;
    EXPECT_EQ(row->AsInt32(), i == 17 ? -17 : i);
  }
  EXPECT_EQ(reparsed->Find("row5000"), nullptr);
  *reparsed->Find("row3") = JsonValue("three");  // edited in place through Find
  // Find gives access to the stored value itself, so the assignment above has to be seen by a new
  // lookup.
  EXPECT_EQ(reparsed->Find("row3")->AsString(), "three");
}

TEST_F(IoTest, ResourcesLoadTextTriesJsonThenTxtThenTheExactName) {
  const fs::path resources = root_ / "resources";
  WriteFile(resources / "Config" / "NpcConfig.json", R"({"npc": 1})");
  WriteFile(resources / "Config" / "Both.json", "json wins");
  WriteFile(resources / "Config" / "Both.txt", "txt loses");
  WriteFile(resources / "Text" / "Only.txt", "plain text");
  WriteFile(resources / "Text" / "Bare", "no extension");
  WriteFile(resources / "Text" / "Bom.txt", "\xEF\xBB\xBFwith mark");
  Resources::SetRoot(resources);

  // With an extension already in the path the exact name is found as the last try. "Config" names
  // a folder, which counts as nothing to load, and the three bytes of a byte order mark are
  // dropped from the text.
  const struct {
    const char* path;
    std::optional<std::string> text;
  } cases[] = {
      {"Config/NpcConfig", R"({"npc": 1})"}, {"Config/Both", "json wins"}, {"Text/Only", "plain text"},
      {"Text/Bare", "no extension"},         {"Config/NpcConfig.json", R"({"npc": 1})"},
      {"Text/Bom", "with mark"},             {"Missing", std::nullopt},  {"Config", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
  // A missing resource is an ordinary answer and not an error.
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(IoTest, ResourcesRefusePathsThatLeaveTheRoot) {
  // This file really exists outside the root, so a path that got through would return "outside".
  WriteFile(root_ / "secret.json", "outside");
  WriteFile(root_ / "resources" / "Config" / "x.json", "inside");
  Resources::SetRoot(root_ / "resources");
  // A backslash separates folders just as a slash does, so "..\\secret" climbs out too.
  // "Config/../../secret" starts inside the root and leaves it only at the second step up.
  for (const char* path : {"../secret", "Config/../../secret", "..\\secret", "/etc/passwd", ""}) {
    log_.Clear();
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    // The error is what tells a refused path from a missing one, which is silent.
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "\"" + std::string(path) + "\"")) << path;
  }
  EXPECT_EQ(Resources::LoadText("Config\\x"), "inside");  // a name written with the other separator
}

TEST_F(IoTest, ResourcesFindFileByExtensionsInOrder) {
  const fs::path resources = root_ / "resources";
  WriteFile(resources / "Sprites" / "hero.jpg", "j");
  WriteFile(resources / "Sprites" / "hero.png", "p");
  WriteFile(resources / "Sounds" / "hit.ogg", "o");
  Resources::SetRoot(resources);
  // Both pictures exist, so the caller's order of extensions decides, not the order of the files
  // on disk.
  EXPECT_EQ(Resources::FindFile("Sprites/hero", {".png", ".jpg"}), resources / "Sprites" / "hero.png");
  EXPECT_EQ(Resources::FindFile("Sprites/hero", {".gif", ".jpg"}), resources / "Sprites" / "hero.jpg");
  EXPECT_EQ(Resources::FindFile("Sprites/hero", {".gif"}), std::nullopt);
  EXPECT_TRUE(Resources::Exists("Sounds/hit", ".ogg"));
  EXPECT_FALSE(Resources::Exists("Sounds/hit", ".wav"));
}

TEST_F(IoTest, ResourcesRootComesFromTheEnvironmentElseTheBuild) {
  {
    const test_support::ScopedVariable resources("BRAWNEL_RESOURCES", root_.c_str());
    // Clearing the root makes the next call of Root choose again, so it has to come after the
    // variable is set.
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), root_);
  }
  // The block above has ended and put the variable back to what the test run had, so it is removed
  // here before the second choice.
  const test_support::ScopedVariable noResources("BRAWNEL_RESOURCES", nullptr);
  Resources::SetRoot({});
  EXPECT_TRUE(fs::is_directory(Resources::Root())) << Resources::Root();
  EXPECT_EQ(Resources::Root().filename(), "resources");
}

}  // namespace
}  // namespace engine
