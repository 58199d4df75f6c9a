// The advertising SDK's key and ad unit ids come from "ads.json" in the data folder, not from the code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/io/data_folder.h"
#include "game/sdk/z_global_config.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A key of the accepted form: 40 + 40 + 6 = 86 characters, made of letters, digits, '-' and '_'.
const std::string kKey = std::string(40, 'A') + std::string(40, 'z') + "-_0123";

class AdsConfigTest : public ::testing::Test {
 protected:
  // The settings are static and shared by the whole test program, so they are reset before and
  // after each test.
  void SetUp() override { ZGlobalConfig::Reset(); }
  void TearDown() override {
    ZGlobalConfig::Reset();
    std::error_code ec;
    // With an error code the call does not throw, so the teardown finishes whatever state the file
    // is in.
    fs::remove(file_, ec);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // settings are loaded.
  void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

  // This is the place the settings are really read from, so a file left behind would reach later
  // tests.
  fs::path file_ = engine::DataFolder() / ZGlobalConfig::kFileName;
};

TEST_F(AdsConfigTest, WithoutTheFileEveryIdStaysEmpty) {
  engine::LogCapture log;
  ZGlobalConfig::EnsureLoaded();
  EXPECT_EQ(ZGlobalConfig::ADS_INTER_ID, "");
  EXPECT_EQ(ZGlobalConfig::ADS_RV_ID, "");
  EXPECT_EQ(ZGlobalConfig::ADS_MAX_SDK_KEY, "");
  EXPECT_EQ(ZGlobalConfig::ADS_PLATFORM, "Local");
  // A missing file is an ordinary case and must not cause a warning.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(AdsConfigTest, TheDataFolderFileGivesTheKeyAndTheIds) {
  Write(R"({"ADS_INTER_ID": "0123456789abcdef", "ADS_RV_ID": "fedcba9876543210", "ADS_BANNER": "",
            "ADS_OAA": "00000000ffffffff", "ADS_MAX_SDK_KEY": ")" +
        kKey + R"(", "ADS_PLATFORM": "Mediation One"})");
  ZGlobalConfig::EnsureLoaded();
  EXPECT_EQ(ZGlobalConfig::ADS_INTER_ID, "0123456789abcdef");
  EXPECT_EQ(ZGlobalConfig::ADS_RV_ID, "fedcba9876543210");
  EXPECT_EQ(ZGlobalConfig::ADS_BANNER, "");
  EXPECT_EQ(ZGlobalConfig::ADS_OAA, "00000000ffffffff");
  EXPECT_EQ(ZGlobalConfig::ADS_MAX_SDK_KEY, kKey);
  EXPECT_EQ(ZGlobalConfig::ADS_PLATFORM, "Mediation One");

  // Read once per program run: a change to the file waits for the next one.
  Write(R"({"ADS_INTER_ID": "1111111111111111"})");
  // Without a Reset() in between, this second call does not read the file again.
  ZGlobalConfig::EnsureLoaded();
  EXPECT_EQ(ZGlobalConfig::ADS_INTER_ID, "0123456789abcdef");
}

TEST_F(AdsConfigTest, AValueOfTheWrongFormIsRefusedWithoutWritingItToTheLog) {
  struct Case {
    const char* field;
    std::string value;
  };
  // In turn: capitals, 15 digits instead of 16, 16 characters that are not hexadecimal, a key of
  // 87 characters, a key of the right 86 with a forbidden '!', and a platform without text.
  for (const Case& c : {Case{"ADS_INTER_ID", "0123456789ABCDEF"}, Case{"ADS_RV_ID", "0123456789abcde"},
                        Case{"ADS_OAA", "not-an-id-at-all"}, Case{"ADS_MAX_SDK_KEY", kKey + "x"},
                        Case{"ADS_MAX_SDK_KEY", std::string(85, 'a') + "!"}, Case{"ADS_PLATFORM", ""}}) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value);
    // SetUp() runs once for the whole loop, and without a reset the next case's file would not be
    // read.
    ZGlobalConfig::Reset();
    Write(std::string(R"({"ADS_BANNER": "abcdefabcdefabcd", ")") + c.field + R"(": ")" + c.value + R"("})");
    engine::LogCapture log;
    ZGlobalConfig::EnsureLoaded();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.field));
    // The warning names the field but must not show its value. The empty() test is needed because
    // a search for empty text succeeds in every message.
    for (const engine::LogEntry& entry : log.entries())
      EXPECT_TRUE(c.value.empty() || entry.message.find(c.value) == std::string::npos) << entry.message;
    EXPECT_EQ(ZGlobalConfig::ADS_BANNER, "abcdefabcdefabcd") << "the other values are still taken";
    EXPECT_EQ(ZGlobalConfig::ADS_INTER_ID, "");
    EXPECT_EQ(ZGlobalConfig::ADS_MAX_SDK_KEY, "");
    EXPECT_EQ(ZGlobalConfig::ADS_PLATFORM, "Local");
  }
}

TEST_F(AdsConfigTest, AFileThatIsNotAnObjectLeavesTheDefaults) {
  // The first text breaks off in the middle; the second is valid JSON, but an array.
  for (const char* text : {"{\"ADS_INTER_ID\": ", "[\"0123456789abcdef\"]"}) {
    SCOPED_TRACE(text);
    ZGlobalConfig::Reset();
    Write(text);
    engine::LogCapture log;
    ZGlobalConfig::EnsureLoaded();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Advert settings"));
    EXPECT_EQ(ZGlobalConfig::ADS_INTER_ID, "");
  }
}

}  // namespace
}  // namespace game
