// The table loaders and their indexed lookups. The first byte picks what the rest is: a Dictionary table's
// JSON text, a List table's JSON text, or rows handed straight to a Dictionary table (where keys and columns
// may repeat, which the JSON reader has already merged in a text). Whatever the input, loading must not fail,
// and every lookup must give what a plain in-order scan of the rows gives.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/io/json.h"
#include "game/data/my_read_csv.h"
#include "support/fuzz_support.h"

namespace {

using game::DictionaryTable;
using game::ListTable;
using game::MyReadCSV;

constexpr std::size_t npos = ListTable::npos;

// The text a cell reads as, by the loaders' documented rules.
std::string CellText(const engine::JsonValue& cell) {
  if (cell.IsString()) return cell.AsString();
  if (cell.IsNumber()) return std::string(cell.NumberText());
  return {};
}

// Ids whose canonical text may be a key: each key that parses as one, and a neighbour.
std::vector<int32_t> IdsNamedBy(const std::vector<std::string>& keys) {
  std::vector<int32_t> ids = {0, 1, -1};
  for (const std::string& key : keys) {
    int32_t id = 0;
    if (engine::numbers::TryParseInt32(key, id)) ids.insert(ids.end(), {id, id / 10});
  }
  return ids;
}

// FindInList_Int reads 0 for an empty cell, the number for an integer text, and throws for anything else.
template <class Row>
void CheckIntCell(const std::string& cell, Row&& readInt) {
  int32_t expected = 0;
  const bool parses = cell.empty() || engine::numbers::TryParseInt32(cell, expected);
  try {
    const int32_t value = readInt();
    fuzz::Check(parses && value == expected, "FindInList_Int read a cell that is no int32, or misread one");
  } catch (const engine::FormatError&) {
    fuzz::Check(!parses, "FindInList_Int threw on an int32 cell");
  }
}

void CheckDictionary(std::string_view text) {
  const DictionaryTable table = MyReadCSV::LoadDictionaryFromText(text, "fuzz table");
  const std::optional<engine::JsonValue> root = engine::JsonValue::Parse(text);
  const bool wellShaped = root && root->IsObject() && [&] {
    for (const auto& member : root->members())
      if (!member.second.IsObject()) return false;
    return true;
  }();
  if (!wellShaped) {
    fuzz::Check(table.empty() && table.keys().empty(), "a text that is no dictionary table loaded rows");
    return;
  }
  fuzz::Check(table.size() == root->size() && table.keys().size() == root->size(), "rows lost or added");
  std::vector<std::string> columns;
  for (std::size_t r = 0; r < root->size(); ++r) {
    const auto& [key, cells] = root->members()[r];
    fuzz::Check(table.keys()[r] == key, "keys out of file order");
    const game::DictionaryRow* row = MyReadCSV::FindInDictionary(table, key);
    fuzz::Check(row != nullptr, "a row key is not found");
    for (const auto& [column, cell] : cells.members()) {
      fuzz::Check(MyReadCSV::FindInList(row, column) == CellText(cell), "a cell reads another text");
      CheckIntCell(CellText(cell), [&] { return MyReadCSV::FindInList_Int(row, column); });
      columns.push_back(column);
    }
  }
  // Columns of other rows that this row lacks read empty; keys nobody wrote find nothing.
  for (const auto& [key, cells] : root->members()) {
    const game::DictionaryRow* row = table.Find(key);
    for (const std::string& column : columns)
      if (!cells.Find(column)) fuzz::Check(row->Find(column) == nullptr, "a row has a cell it was not given");
    fuzz::Check(table.Find(key + "\x01") == nullptr, "a key nobody wrote finds a row");
  }
  for (const int32_t id : IdsNamedBy(table.keys()))
    fuzz::Check(MyReadCSV::FindInDictionary(table, id) == table.Find(engine::numbers::FormatInt(id)),
                "the row of an id is not the row of its decimal text");
  fuzz::Check(MyReadCSV::GetTypeList(table) == table.keys(), "GetTypeList is not the keys in order");
}

// The plain scans the List lookups stand for.
std::size_t ScanRow(const ListTable& table, std::string_view key) {
  for (std::size_t r = 0; r < table.rows().size(); ++r)
    if (table.Cell(r, 0) == key) return r;
  return npos;
}
std::size_t ScanColumn(const ListTable& table, std::string_view column, std::size_t from) {
  for (std::size_t c = from; c < table.header().size(); ++c)
    if (table.header()[c] == column) return c;
  return npos;
}

void CheckList(std::string_view text) {
  const ListTable table = MyReadCSV::LoadListListFromText(text, "fuzz table");
  const std::optional<engine::JsonValue> root = engine::JsonValue::Parse(text);
  const bool wellShaped = root && root->IsArray() && [&] {
    for (const engine::JsonValue& row : root->items())
      if (!row.IsArray()) return false;
    return true;
  }();
  if (!wellShaped || root->size() == 0) {
    fuzz::Check(table.empty() && table.header().empty(), "a text that is no list table loaded rows");
    return;
  }
  fuzz::Check(table.rows().size() + 1 == root->size() && table.header().size() == (*root)[0].size(),
              "rows or header cells lost or added");
  for (std::size_t c = 0; c < table.header().size(); ++c)
    fuzz::Check(table.header()[c] == CellText((*root)[0][c]), "a header cell reads another text");
  std::vector<std::string> keys;
  for (std::size_t r = 0; r < table.rows().size(); ++r) {
    const engine::JsonValue& row = (*root)[r + 1];
    fuzz::Check(table.rows()[r].size() == row.size(), "a row lost or gained cells");
    for (std::size_t c = 0; c < row.size(); ++c)
      fuzz::Check(table.Cell(r, c) == CellText(row[c]), "a cell reads another text");
    fuzz::Check(table.Cell(r, row.size() + 1).empty(), "a cell past the row's end is not empty");
    keys.push_back(table.Cell(r, 0));
  }

  std::vector<std::string> columns = table.header();
  columns.push_back("\x01 absent column");
  std::vector<std::string> probes = keys;
  probes.push_back("\x01 absent key");
  for (const std::string& column : columns) {
    const std::size_t dataColumn = ScanColumn(table, column, 1);
    fuzz::Check(table.DataColumnOf(column) == dataColumn, "DataColumnOf is not the first header cell from 1");
    fuzz::Check(table.ColumnOf(column) == ScanColumn(table, column, 0), "ColumnOf is not the first header cell");
    for (const std::string& key : probes) {
      const std::size_t row = ScanRow(table, key);
      fuzz::Check(table.RowOf(key) == row, "RowOf a key is not its first row");
      const std::string& expected = row == npos ? std::string() : table.Cell(row, dataColumn);
      fuzz::Check(MyReadCSV::FindInList(table, std::string_view(key), column) == expected,
                  "FindInList by key differs from the scan");
    }
    for (const int32_t id : IdsNamedBy(keys)) {
      const std::size_t row = ScanRow(table, engine::numbers::FormatInt(id));
      fuzz::Check(table.RowOf(id) == row, "RowOf an id is not the first row of its decimal text");
      const std::string& expected = row == npos ? std::string() : table.Cell(row, dataColumn);
      fuzz::Check(MyReadCSV::FindInList(table, id, column) == expected, "FindInList by id differs from the scan");
      CheckIntCell(expected, [&] { return MyReadCSV::FindInList_Int(table, id, column); });
    }
  }
  // GetListOfType with the first two header names (or absent ones) and each key as the value.
  const std::string& set = columns[0];
  const std::string& get = columns[columns.size() > 2 ? 1 : 0];
  for (const std::string& value : probes) {
    std::vector<std::string> expected;
    const std::size_t setColumn = ScanColumn(table, set, 0), getColumn = ScanColumn(table, get, 0);
    if (setColumn != npos && getColumn != npos)
      for (std::size_t r = 0; r < table.rows().size(); ++r)
        if (table.Cell(r, setColumn) == value) expected.push_back(table.Cell(r, getColumn));
    fuzz::Check(MyReadCSV::GetListOfType(table, set, value, get) == expected, "GetListOfType differs from the scan");
  }
}

// Rows from a few short keys, columns and texts, so that repeats are common.
void CheckDictionaryRows(FuzzedDataProvider& in) {
  static const char* const kNames[] = {"1", "01", "2", "a", "", "-1"};
  const auto name = [&] { return std::string(kNames[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames) - 1)]); };
  std::vector<std::pair<std::string, DictionaryTable::Cells>> rows(in.ConsumeIntegralInRange(0, 8));
  for (auto& [key, cells] : rows) {
    key = name();
    cells.resize(in.ConsumeIntegralInRange(0, 5));
    for (auto& [column, text] : cells) column = name(), text = in.ConsumeRandomLengthString(4);
  }
  const DictionaryTable table(rows);

  std::vector<std::string> keys;  // in order of first appearance
  for (const auto& row : rows)
    if (std::find(keys.begin(), keys.end(), row.first) == keys.end()) keys.push_back(row.first);
  fuzz::Check(table.keys() == keys && table.size() == keys.size(), "keys are not the distinct keys in file order");
  for (const char* const key : kNames) {
    // The last row of a repeated key holds its cells; a repeated column holds its last text.
    const DictionaryTable::Cells* last = nullptr;
    for (const auto& row : rows)
      if (row.first == key) last = &row.second;
    const game::DictionaryRow* found = table.Find(key);
    fuzz::Check((found != nullptr) == (last != nullptr), "a key is found that was not given, or not found");
    if (!found) continue;
    for (const char* const column : kNames) {
      const std::string* expected = nullptr;
      for (const auto& cell : *last)
        if (cell.first == column) expected = &cell.second;
      const std::string* cell = found->Find(column);
      fuzz::Check(expected ? cell && *cell == *expected : cell == nullptr, "a cell is not the row's last text of it");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: CheckDictionary(text); break;
    case 1: CheckList(text); break;
    default: {
      FuzzedDataProvider in(data + 1, size - 1);
      CheckDictionaryRows(in);
    }
  }
  return 0;
}
