// A table file nested far too deep (a hostile or garbled resource) is reported as broken by the loaders and by
// the table check, instead of overflowing the stack.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "game/data/my_read_csv.h"
#include "game/data/table_check.h"
#include "support/write_file.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The log lines of both loaders and the problem found by the table check must end with this text,
// so a new limit or wording is changed here once.
const std::string kTooDeep = "parse error: arrays and objects nested deeper than 256 levels";

class TableDepthTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / ("brawnel-table-depth-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Config");
    engine::Resources::SetRoot(root_);
    std::string objects;
    // Each level adds six characters and no brace is ever closed. The text is therefore also cut
    // off at its end, yet the expected message names the depth: parsing has to stop at the limit,
    // long before the input runs out.
    for (int level = 0; level < 400'000; ++level) objects += "{\"a\": ";
    Write("NpcConfig", objects);                    // a Dictionary table
    Write("Talent", std::string(600 * 1024, '['));  // a List table
  }
  void TearDown() override {
    // The root is reset before the folder goes, so it does not keep pointing at a deleted path.
    engine::Resources::SetRoot({});
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void Write(const std::string& table, const std::string& text) {
    test_support::WriteFile(root_ / "Config" / (table + ".json"), text);
  }

  fs::path root_;
};

TEST_F(TableDepthTest, TheLoadersLogTheTableAsBrokenAndReadItEmpty) {
  engine::LogCapture log;
  EXPECT_TRUE(MyReadCSV::LoadDictionary("Config/NpcConfig").empty());
  EXPECT_TRUE(MyReadCSV::LoadListList("Config/Talent").header().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/NpcConfig: table is not valid JSON: " + kTooDeep));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Config/Talent: table is not valid JSON: " + kTooDeep));
}

TEST_F(TableDepthTest, TheCheckReportsTheTableAsNotJson) {
  // The folder holds just the two broken tables, so the test searches for its own two problems and
  // does not compare the whole list.
  const std::vector<TableProblem> problems = CheckTables(LoadShippedTables());
  for (const char* table : {"NpcConfig", "Talent"}) {
    const TableProblem expected{table, "", "", "is not JSON: " + kTooDeep};
    EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end()) << table;
  }
}

}  // namespace
}  // namespace game
