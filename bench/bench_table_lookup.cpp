// Table lookups through the load-time index against a plain in-order scan of the same rows (the scan is how
// the lookups are defined: first row and first header cell in file order), on tables of 2,000 rows x 60
// columns; plus the load (parse and index) of such tables and of the thirteen shipped tables.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "game/data/my_read_csv.h"

namespace {

using game::DictionaryTable;
using game::ListTable;
using game::MyReadCSV;

// The 60 columns include the key column, so a row has 59 data cells, numbered 1 to 59.
constexpr int kRows = 2000;
constexpr int kColumns = 60;
constexpr int kQueries = 4096;

std::string ColumnName(int c) { return "column_" + std::to_string(c); }
// Different cells can hold the same text: row 0 column 8 and row 1 column 1 both give "8".
std::string CellText(int r, int c) { return std::to_string(r * 7 + c); }
// Ids run from 10000 to 29990 in steps of 10, so keys are unique and all five digits long.
int32_t RowId(int r) { return 10000 + r * 10; }

// The reference: rows as written in the file, searched front to back.
using ScanRow = std::vector<std::pair<std::string, std::string>>;
// A vector of pairs rather than a map, so that the rows keep their file order and a search meets
// them in that order.
struct ScanDictionary {
  std::vector<std::pair<std::string, ScanRow>> rows;
};
using ScanList = std::vector<std::vector<std::string>>;  // header first

// The lookups return references, so a miss needs a string that outlives the call.
const std::string kEmpty;

// Walks the rows for the key, then the header for the column, and takes the cell at the header's
// position. Each row must therefore be at least as wide as the header. An empty table, an unknown
// id or an unknown column gives the empty string.
const std::string& ScanFindInList(const ScanList& table, int32_t id, std::string_view column) {
  // Ids are compared as text, converted once per call; the conversion is part of the scan's
  // measured time.
  const std::string key = std::to_string(id);
  for (std::size_t r = 1; r < table.size(); ++r) {
    if (table[r][0] != key) continue;
    // Starts after the key column, so the id itself can't be fetched by its header name.
    for (std::size_t c = 1; c < table[0].size(); ++c)
      if (table[0][c] == column) return table[r][c];
    // The first row with the key decides: a later duplicate isn't searched even when the column is
    // unknown.
    return kEmpty;
  }
  return kEmpty;
}

// The result points into the table and holds only while its rows stay unchanged; null means that
// no row has the key.
const ScanRow* ScanFindInDictionary(const ScanDictionary& table, std::string_view key) {
  for (const auto& [rowKey, row] : table.rows)
    if (rowKey == key) return &row;
  return nullptr;
}

// Accepts null so that a missed row search can be passed straight in and ends as the empty string.
const std::string& ScanFindInRow(const ScanRow* row, std::string_view column) {
  if (!row) return kEmpty;
  for (const auto& [name, text] : *row)
    if (name == column) return text;
  return kEmpty;
}

// One row in both key forms, number for the list and text for the dictionary, so that the
// dictionary benchmarks don't time a conversion.
struct Query {
  int32_t id;
  std::string key;
  std::string column;
};

// The same data in every form: reference rows, JSON text and the indexed tables.
struct Fixture {
  ScanList scanList;
  ScanDictionary scanDictionary;
  // Both texts are kept after the tables are built, because the load benchmarks parse them again
  // in every iteration.
  std::string listJson;
  std::string dictionaryJson;
  ListTable list;
  DictionaryTable dictionary;
  std::vector<Query> queries;

  Fixture() {
    std::vector<std::string> header = {"ID"};
    for (int c = 1; c < kColumns; ++c) header.push_back(ColumnName(c));
    scanList.push_back(header);
    engine::JsonValue listRoot = engine::JsonValue::MakeArray();
    engine::JsonValue headerJson = engine::JsonValue::MakeArray();
    for (const auto& name : header) headerJson.Push(name);
    listRoot.Push(std::move(headerJson));
    engine::JsonValue dictionaryRoot = engine::JsonValue::MakeObject();

    for (int r = 0; r < kRows; ++r) {
      const std::string key = std::to_string(RowId(r));
      std::vector<std::string> cells = {key};
      ScanRow row;
      engine::JsonValue cellsJson = engine::JsonValue::MakeArray();
      engine::JsonValue rowJson = engine::JsonValue::MakeObject();
      // A list row carries its key as the first cell, while a dictionary row holds only the 59
      // data cells and is filed under the key.
      cellsJson.Push(key);
      for (int c = 1; c < kColumns; ++c) {
        cells.push_back(CellText(r, c));
        row.emplace_back(ColumnName(c), CellText(r, c));
        cellsJson.Push(CellText(r, c));
        rowJson.Set(ColumnName(c), CellText(r, c));
      }
      scanList.push_back(std::move(cells));
      scanDictionary.rows.emplace_back(key, std::move(row));
      listRoot.Push(std::move(cellsJson));
      dictionaryRoot.Set(key, std::move(rowJson));
    }
    listJson = listRoot.Dump();
    dictionaryJson = dictionaryRoot.Dump();
    list = MyReadCSV::LoadListListFromText(listJson, "bench list");
    dictionary = MyReadCSV::LoadDictionaryFromText(dictionaryJson, "bench dictionary");

    // The fixed seed gives the same queries in every run, so index and scan answer the same
    // sequence and runs can be compared.
    std::mt19937 random(12345);
    for (int i = 0; i < kQueries; ++i) {
      const int r = static_cast<int>(random() % kRows);
      // The remainder by 59 is 0 to 58, so the column is 1 to 59 and never the key column; with
      // rows 0 to 1999, every query hits an existing cell.
      const int c = 1 + static_cast<int>(random() % (kColumns - 1));
      queries.push_back({RowId(r), std::to_string(RowId(r)), ColumnName(c)});
    }
    // The index must give what the scan gives.
    for (const Query& q : queries)
      if (MyReadCSV::FindInList(list, q.id, q.column) != ScanFindInList(scanList, q.id, q.column) ||
          MyReadCSV::FindInList(MyReadCSV::FindInDictionary(dictionary, q.key), q.column) !=
              ScanFindInRow(ScanFindInDictionary(scanDictionary, q.key), q.column))
        std::abort();
  }
};

// Built on the first call and then shared. The benchmarks call this before their timed loop, so
// the building and the check stay out of the figures.
const Fixture& Data() {
  static const Fixture fixture;
  return fixture;
}

void BM_ListFindInList_Index(benchmark::State& state) {
  const Fixture& data = Data();
  std::size_t i = 0;
  for (auto _ : state) {
    // The modulo starts the queries over after 4096 iterations.
    const Query& q = data.queries[i++ % kQueries];
    // Taking the address keeps the lookup from being optimised away without copying the string
    // into the measurement.
    benchmark::DoNotOptimize(&MyReadCSV::FindInList(data.list, q.id, q.column));
  }
}
BENCHMARK(BM_ListFindInList_Index);

// With rows and columns drawn evenly, a query passes about 1000 keys and then about 30 header
// cells on average.
void BM_ListFindInList_Scan(benchmark::State& state) {
  const Fixture& data = Data();
  std::size_t i = 0;
  for (auto _ : state) {
    const Query& q = data.queries[i++ % kQueries];
    benchmark::DoNotOptimize(&ScanFindInList(data.scanList, q.id, q.column));
  }
}
BENCHMARK(BM_ListFindInList_Scan);

// Times two lookups together: the row by its key, then the cell by its column.
void BM_DictionaryRowAndCell_Index(benchmark::State& state) {
  const Fixture& data = Data();
  std::size_t i = 0;
  for (auto _ : state) {
    const Query& q = data.queries[i++ % kQueries];
    benchmark::DoNotOptimize(&MyReadCSV::FindInList(MyReadCSV::FindInDictionary(data.dictionary, q.key), q.column));
  }
}
BENCHMARK(BM_DictionaryRowAndCell_Index);

void BM_DictionaryRowAndCell_Scan(benchmark::State& state) {
  const Fixture& data = Data();
  std::size_t i = 0;
  for (auto _ : state) {
    const Query& q = data.queries[i++ % kQueries];
    benchmark::DoNotOptimize(&ScanFindInRow(ScanFindInDictionary(data.scanDictionary, q.key), q.column));
  }
}
BENCHMARK(BM_DictionaryRowAndCell_Scan);

// A cell of a row already in hand, as the battle code reads many cells of one skill row.
void BM_DictionaryCellOfHeldRow_Index(benchmark::State& state) {
  const Fixture& data = Data();
  // Found once outside the loop, so only the column search is timed. The pointer stays good
  // because the fixture is constant and lives until the program ends.
  const game::DictionaryRow* row = MyReadCSV::FindInDictionary(data.dictionary, data.queries[0].key);
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(&MyReadCSV::FindInList(row, data.queries[i++ % kQueries].column));
}
BENCHMARK(BM_DictionaryCellOfHeldRow_Index);

// The loaded table is a temporary, so freeing it is timed along with parsing and indexing.
void BM_LoadList2000x60(benchmark::State& state) {
  const Fixture& data = Data();
  for (auto _ : state) benchmark::DoNotOptimize(MyReadCSV::LoadListListFromText(data.listJson, "bench list"));
}
BENCHMARK(BM_LoadList2000x60)->Unit(benchmark::kMillisecond);

void BM_LoadDictionary2000x60(benchmark::State& state) {
  const Fixture& data = Data();
  for (auto _ : state)
    benchmark::DoNotOptimize(MyReadCSV::LoadDictionaryFromText(data.dictionaryJson, "bench dictionary"));
}
BENCHMARK(BM_LoadDictionary2000x60)->Unit(benchmark::kMillisecond);

// The shipped tables, read from the resource folder as the configuration object reads them.
void BM_LoadThirteenTables(benchmark::State& state) {
  struct Table {
    const char* path;
    // Chooses the loader: true for rows keyed by name, false for a list of rows with a header.
    bool dictionary;
  };
  const Table tables[] = {
      {"Config/NpcConfig", true},   {"Config/AnimConfig", true},       {"Config/SkillsConfig", true},
      {"Config/BuffConfig", true},  {"Config/KizunaBuff", true},       {"Config/ShopConfig", false},
      {"Config/ShopRefresh", false}, {"Config/Language", false},       {"Config/MapMonster", false},
      {"Config/MapMonsterGroup", false}, {"Config/Talent", false},     {"Config/Level", true},
      {"Config/FastMode", true}};
  // Every missing table is gathered before giving up, so one message names them all. The check
  // runs ahead of the timed loop.
  std::string missing;
  for (const Table& table : tables)
    if (!engine::Resources::LoadText(table.path)) missing += std::string(missing.empty() ? "" : ", ") + table.path;
  if (!missing.empty()) {
    const std::string message = "skipped: missing under " + engine::Resources::Root().string() + ": " + missing;
    state.SkipWithError(message.c_str());
    return;
  }
  for (auto _ : state)
    for (const Table& table : tables) {
      // One iteration loads all thirteen tables, so the figure is their sum, not the cost of one
      // table.
      if (table.dictionary) benchmark::DoNotOptimize(MyReadCSV::LoadDictionary(table.path));
      else benchmark::DoNotOptimize(MyReadCSV::LoadListList(table.path));
    }
}
BENCHMARK(BM_LoadThirteenTables)->Unit(benchmark::kMillisecond);

}  // namespace
