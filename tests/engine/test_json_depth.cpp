// The JSON reader's nesting limit: a file nested deeper is a parse error instead of a stack overflow, and a
// value at the limit can be copied, compared, dumped and destroyed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/json.h"
#include "engine/io/prefs.h"
#include "support/write_file.h"

namespace engine {
namespace {

const std::string kTooDeep = "parse error: arrays and objects nested deeper than 256 levels";

// `depth` levels alternating between an array and an object {"a": ...}, around the number 1.
std::string MixedNesting(std::size_t depth) {
  std::string open, close;
  for (std::size_t level = 0; level < depth; ++level) {
    open += level % 2 == 0 ? "[" : "{\"a\":";
    close.insert(0, level % 2 == 0 ? "]" : "}");
  }
  return open + "1" + close;
}

std::string Repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(JsonDepth, AValueAtTheLimitReadsDumpsComparesAndCopies) {
  const std::string text = MixedNesting(JsonValue::kMaxDepth);
  std::string error;
  const std::optional<JsonValue> value = JsonValue::Parse(text, &error);
  ASSERT_TRUE(value) << error;

  const JsonValue* inner = &*value;
  for (std::size_t level = 0; level < JsonValue::kMaxDepth; ++level) {
    ASSERT_EQ(inner->size(), 1u) << "level " << level;
    inner = inner->IsArray() ? &(*inner)[0] : inner->Find("a");
    ASSERT_NE(inner, nullptr) << "level " << level;
  }
  EXPECT_EQ(inner->AsInt32(), 1);

  EXPECT_EQ(value->Dump(), text);
  const std::optional<JsonValue> indented = JsonValue::Parse(value->Dump(2));
  ASSERT_TRUE(indented);
  EXPECT_EQ(*indented, *value);
  JsonValue copy = *value;
  EXPECT_EQ(copy, *value);
  copy = JsonValue();  // destroys one full-depth value here, the others at the end of the test
  EXPECT_FALSE(copy == *value);
}

TEST(JsonDepth, DeeperFilesAreAParseError) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"one level past the limit", MixedNesting(JsonValue::kMaxDepth + 1)},
      {"600 KB of [", std::string(600 * 1024, '[')},
      {"400,000 levels of {\"a\": ", Repeated("{\"a\": ", 400'000)},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(JsonValue::Parse(c.text, &error)) << c.name;
    EXPECT_EQ(error, kTooDeep) << c.name;
  }
}

TEST(JsonDepth, APrefsFileNestedTooDeepIsReportedAndTheStoreRunsOnDefaults) {
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("brawnel-json-depth-" + std::to_string(::getpid()));
  const std::filesystem::path file = folder / "prefs.json";
  test_support::WriteFile(file, std::string(600 * 1024, '['));

  LogCapture log;
  PlayerPrefs::Open(file);
  EXPECT_EQ(PlayerPrefs::GetInt("volume", 7), 7);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, kTooDeep)) << "the reader's error reaches the prefs warning";
  PlayerPrefs::Close();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace engine
