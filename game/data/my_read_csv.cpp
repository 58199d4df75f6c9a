/*
 * Reads the game's tables from JSON resources into text cells and answers lookups on them, and
 * also writes and splits CSV lines. A loader fetches the text, parses it, checks its shape and
 * converts each cell through CellReader before handing the rows to DictionaryTable or ListTable,
 * which build their indexes once in the constructor. Broken tables are logged and come back empty,
 * and lookups that miss give empty text, so callers need no error path for them. The integer
 * lookups are the exception: they throw on text that is not a number.
 */
#include "game/data/my_read_csv.h"

#include <optional>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"

namespace game {

namespace {

// Lookups that miss return a reference to this one object, so a reference result stays valid
// without a temporary behind it.
const std::string kEmptyText;

// Converts the cells of one parsed table to texts. Strings are taken as they are and numbers as written;
// null is an empty cell. Anything else is not a cell: it reads as empty and the first one is reported.
class CellReader {
 public:
  // Keeps a view of the name, not a copy: the text behind it must outlive the reader.
  explicit CellReader(std::string_view source) : source_(source) {}
  // Call once the table is read.
  void ReportBadCells() const {
    if (badCells_ > 0)
      engine::Debug::LogWarning(std::string(source_) + ": " + std::to_string(badCells_) +
                                " cell(s) are neither text nor number and read as empty (first at row \"" +
                                firstBadRow_ + "\", column \"" + firstBadColumn_ + "\")");
  }
  // The cell's text; `where` names its row and column, asked only for the first cell that is not one.
  template <class Where>
  std::string Text(const engine::JsonValue& cell, Where&& where) {
    if (cell.IsString()) return cell.AsString();
    if (cell.IsNumber()) return std::string(cell.NumberText());
    // Booleans, arrays and objects count as bad cells. The old count is compared, so where() runs
    // for the first one alone.
    if (!cell.IsNull() && badCells_++ == 0) std::tie(firstBadRow_, firstBadColumn_) = where();
    return {};
  }

 private:
  std::string_view source_;
  int badCells_ = 0;
  std::string firstBadRow_;
  std::string firstBadColumn_;
};

std::optional<engine::JsonValue> ParseTable(std::string_view text, std::string_view source) {
  std::string error;
  std::optional<engine::JsonValue> root = engine::JsonValue::Parse(text, &error);
  if (!root) engine::Debug::LogError(std::string(source) + ": table is not valid JSON: " + error);
  return root;
}

void LogBadShape(std::string_view source, std::string_view problem) {
  engine::Debug::LogError(std::string(source) + ": " + std::string(problem) + "; the table is left empty");
}

std::string MissingResourceText(std::string_view path) {
  return std::string(path) + ": table resource not found under " + engine::Resources::Root().string();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result is a view into the argument and lives no longer than it does.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

int32_t ParseCellInt(const std::string& cell, std::string_view column) {
  // Empty text covers a missing row, column or cell as well, so a caller cannot tell those from a
  // stored 0.
  if (cell.empty()) return 0;
  try {
    return engine::numbers::ParseInt32(cell);
  } catch (const engine::FormatError& error) {
    // Rethrown with the column name added, since the parser sees only the cell's text. Exceptions
    // of other types pass through unchanged.
    throw engine::FormatError(std::string(error.what()) + " in column \"" + std::string(column) + "\"");
  }
}

}  // namespace

// ---- DictionaryRow / DictionaryTable ----

const std::string* DictionaryRow::Find(std::string_view column) const {
  const auto found = columns_->find(column);
  // Null is returned both for a column the table does not have and for one this row leaves out; a
  // cell that is present but empty gives a pointer to empty text.
  if (found == columns_->end()) return nullptr;
  const std::optional<std::string>& cell = cells_[found->second];
  return cell ? &*cell : nullptr;
}

DictionaryTable::DictionaryTable(std::vector<std::pair<std::string, Cells>> rows) {
  // One column numbering for the whole table, in order of first appearance.
  auto columns = std::make_shared<DictionaryRow::ColumnIndex>();
  // Columns are numbered over all rows before any cell is placed, because rows may name different
  // columns. With rows {a, b} and {b, c} the numbers are a=0, b=1, c=2, and each row gets three
  // slots.
  for (const auto& row : rows)
    for (const auto& cell : row.second) columns->try_emplace(cell.first, columns->size());

  std::vector<std::vector<std::optional<std::string>>> cellsByRow;
  for (auto& [key, cells] : rows) {
    // The slot number is the key's position in keys_ and in cellsByRow, so the three stay in step.
    // It must be taken before the key is moved out below.
    const auto [slot, added] = index_.try_emplace(key, keys_.size());
    if (added) {
      keys_.push_back(std::move(key));
      cellsByRow.emplace_back(columns->size());
    }
    std::vector<std::optional<std::string>>& target = cellsByRow[slot->second];
    // The earlier cells are cleared, not merged. Keys x, y, x give the order x, y, with x holding
    // just the cells of its second appearance.
    if (!added) target.assign(columns->size(), std::nullopt);  // a repeated key takes the later cells
    for (auto& [column, text] : cells) target[columns->at(column)] = std::move(text);
  }
  rows_.reserve(cellsByRow.size());
  // The rows share ownership of the one column index.
  for (auto& cells : cellsByRow) rows_.push_back(DictionaryRow(columns, std::move(cells)));
}

const DictionaryRow* DictionaryTable::Find(std::string_view key) const {
  const auto found = index_.find(key);
  // The pointer leads into this table's storage and must not be kept beyond it.
  return found == index_.end() ? nullptr : &rows_[found->second];
}

// ---- ListTable ----

ListTable::ListTable(std::vector<std::vector<std::string>> rows) {
  if (rows.empty()) return;
  // The first row becomes the header, so row 0 of the table is the second row of the source.
  header_ = std::move(rows.front());
  rows_.assign(std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));

  // Starts at 1 because column 0 holds the row keys; ColumnOf adds that column back. For a
  // repeated name the first column wins.
  for (std::size_t column = 1; column < header_.size(); ++column) dataColumn_.try_emplace(header_[column], column);
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const std::string& key = Cell(row, 0);
    // The first row with a key wins, unlike DictionaryTable, where a repeated key takes the later
    // cells.
    rowByKey_.try_emplace(key, row);
    int32_t id = 0;
    // Only keys in plain integer form get an id entry: "7" is found by 7, while "007" parses to 7
    // but formats back differently and is reachable by its text alone.
    if (engine::numbers::TryParseInt32(key, id) && engine::numbers::FormatInt(id) == key) rowById_.try_emplace(id, row);
  }
}

std::size_t ListTable::RowOf(std::string_view key) const {
  const auto found = rowByKey_.find(key);
  return found == rowByKey_.end() ? npos : found->second;
}

std::size_t ListTable::RowOf(int32_t id) const {
  const auto found = rowById_.find(id);
  return found == rowById_.end() ? npos : found->second;
}

std::size_t ListTable::DataColumnOf(std::string_view column) const {
  const auto found = dataColumn_.find(column);
  return found == dataColumn_.end() ? npos : found->second;
}

std::size_t ListTable::ColumnOf(std::string_view column) const {
  // The key column is checked first, so it also wins over a later column of the same name.
  if (!header_.empty() && header_.front() == column) return 0;
  return DataColumnOf(column);
}

const std::string& ListTable::Cell(std::size_t row, std::size_t column) const {
  // Both bounds are checked because rows may be shorter than the header, and because the lookups
  // pass a column that was not found straight on to here.
  if (row >= rows_.size()) return kEmptyText;
  const std::vector<std::string>& cells = rows_[row];
  return column < cells.size() ? cells[column] : kEmptyText;
}

// ---- Loaders ----

DictionaryTable MyReadCSV::LoadDictionary(std::string_view path) {
  const std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Debug::LogError(MissingResourceText(path));
    return {};
  }
  // The path doubles as the source name in later log messages.
  return LoadDictionaryFromText(*text, path);
}

ListTable MyReadCSV::LoadListList(std::string_view path) {
  const std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Debug::LogError(MissingResourceText(path));
    return {};
  }
  return LoadListListFromText(*text, path);
}

DictionaryTable MyReadCSV::LoadDictionaryFromText(std::string_view text, std::string_view source) {
  const std::optional<engine::JsonValue> root = ParseTable(text, source);
  if (!root) return {};
  if (!root->IsObject()) {
    LogBadShape(source, "a dictionary table must be a JSON object of rows");
    return {};
  }
  CellReader reader(source);
  std::vector<std::pair<std::string, DictionaryTable::Cells>> rows;
  rows.reserve(root->size());
  for (const auto& [key, row] : root->members()) {
    if (!row.IsObject()) {
      LogBadShape(source, "row \"" + key + "\" is not a JSON object of cells");
      // One malformed row rejects the whole table, including the rows already read.
      return {};
    }
    DictionaryTable::Cells cells;
    cells.reserve(row.size());
    for (const auto& [column, cell] : row.members())
      cells.emplace_back(column, reader.Text(cell, [&] { return std::pair(key, column); }));
    rows.emplace_back(key, std::move(cells));
  }
  reader.ReportBadCells();
  return DictionaryTable(std::move(rows));
}

ListTable MyReadCSV::LoadListListFromText(std::string_view text, std::string_view source) {
  const std::optional<engine::JsonValue> root = ParseTable(text, source);
  if (!root) return {};
  if (!root->IsArray()) {
    LogBadShape(source, "a list table must be a JSON array of rows");
    return {};
  }
  CellReader reader(source);
  std::vector<std::vector<std::string>> rows;
  rows.reserve(root->size());
  std::size_t shortRows = 0;
  for (std::size_t r = 0; r < root->size(); ++r) {
    const engine::JsonValue& row = (*root)[r];
    if (!row.IsArray()) {
      LogBadShape(source, "row " + std::to_string(r) + " is not a JSON array of cells");
      return {};
    }
    std::vector<std::string> cells;
    cells.reserve(row.size());
    for (std::size_t c = 0; c < row.size(); ++c)
      cells.push_back(reader.Text(row[c], [&] {
        // While the header itself is being read, rows is still empty; testing r > 0 first keeps
        // front() from being called on it. A cell beyond the header's width is reported by its
        // number.
        const bool named = r > 0 && c < rows.front().size();
        return std::pair(r == 0 ? std::string("header") : std::to_string(r),
                         named ? rows.front()[c] : "cell " + std::to_string(c));
      }));
    // Counted for the warning only: the row is kept at its own length and Cell supplies the empty
    // text.
    if (r > 0 && cells.size() < rows.front().size()) ++shortRows;
    rows.push_back(std::move(cells));
  }
  reader.ReportBadCells();
  if (shortRows > 0)
    engine::Debug::LogWarning(std::string(source) + ": " + std::to_string(shortRows) +
                              " row(s) have fewer cells than the header; their missing cells read as empty");
  return ListTable(std::move(rows));
}

// ---- Lookups ----

const DictionaryRow* MyReadCSV::FindInDictionary(const DictionaryTable& table, std::string_view key) {
  return table.Find(key);
}

const DictionaryRow* MyReadCSV::FindInDictionary(const DictionaryTable& table, int32_t id) {
  // Dictionary keys are texts, so an id is looked up by its decimal form: 20010 finds "20010".
  return table.Find(engine::numbers::FormatInt(id));
}

const std::string& MyReadCSV::FindInList(const DictionaryRow* row, std::string_view column) {
  if (!row) return kEmptyText;
  const std::string* cell = row->Find(column);
  return cell ? *cell : kEmptyText;
}

const std::string& MyReadCSV::FindInList(const ListTable& table, int32_t ID, std::string_view column) {
  const std::size_t row = table.RowOf(ID);
  // Searches data columns only, so naming the key column here gives empty text unless a later
  // column shares its name.
  return row == ListTable::npos ? kEmptyText : table.Cell(row, table.DataColumnOf(column));
}

const std::string& MyReadCSV::FindInList(const ListTable& table, std::string_view key, std::string_view column) {
  const std::size_t row = table.RowOf(key);
  return row == ListTable::npos ? kEmptyText : table.Cell(row, table.DataColumnOf(column));
}

int32_t MyReadCSV::FindInList_Int(const DictionaryRow* row, std::string_view column) {
  return ParseCellInt(FindInList(row, column), column);
}

int32_t MyReadCSV::FindInList_Int(const ListTable& table, int32_t ID, std::string_view column) {
  return ParseCellInt(FindInList(table, ID, column), column);
}

std::vector<std::string> MyReadCSV::GetListOfType(const ListTable& table, std::string_view setType,
                                                  std::string_view setValue, std::string_view getType) {
  std::vector<std::string> result;
  // ColumnOf lets either side be the key column, for instance to collect the keys of rows whose
  // other column has a given value.
  const std::size_t get = table.ColumnOf(getType);
  const std::size_t set = table.ColumnOf(setType);
  if (get == ListTable::npos || set == ListTable::npos) return result;
  for (std::size_t row = 0; row < table.rows().size(); ++row)
    if (table.Cell(row, set) == setValue) result.push_back(table.Cell(row, get));
  return result;
}

// Returns the keys in order of first appearance.
std::vector<std::string> MyReadCSV::GetTypeList(const DictionaryTable& table) { return table.keys(); }

// ---- CSV ----

std::string MyReadCSV::GetCSVFormat(std::string_view text) {
  if (text.find(',') == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote inside a quoted cell is doubled, which ParseLine undoes: a,"b" is written as
    // "a,""b""" and reads back the same.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string MyReadCSV::GetCSVFormatLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    line += GetCSVFormat(cells[i]);
  }
  // Each line carries its own break, so lines can be appended one after another.
  line += "\r\n";
  return line;
}

std::vector<std::string> MyReadCSV::ParseLine(std::string_view line) {
  std::vector<std::string> cells;
  auto finish = [&cells](std::string cell) {
    // Trimming applies to quoted cells too, after their quotes are removed.
    cells.push_back(_trimColumns ? std::string(Trim(cell)) : std::move(cell));
  };
  std::size_t i = 0;
  while (true) {  // one cell per pass; every separator starts another, so "a," ends with an empty cell
    std::string cell;
    // Quotes have meaning only as a cell's first character; later in an unquoted cell they are
    // plain text. An empty line skips this branch and gives one empty cell.
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] != '"') {
          cell += line[i++];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          cell += '"';
          // Steps over both quotes of the pair, so the second is not taken for a closing one.
          i += 2;
        } else if (i + 1 == line.size() || line[i + 1] == _csvSeparator) {
          // A closing quote must be followed by the separator or the line's end. For "b,c",d the
          // comma after b is content, and i now stands on the one before d.
          ++i;
          closed = true;
          break;
        } else {
          // Reached when other text follows a quote, as in "a"b. The message says that the format
          // is wrong because of a bad double-quote escape.
          throw CsvFormatError("格式错误，错误的双引号转义");
        }
      }
      if (!closed) {
        // The cell goes on in the next line of the file; the reader joins the lines with their break.
        finish(std::move(cell));
        // Added after finish() so that trimming cannot remove the break.
        cells.back() += "\r\n";
        return cells;
      }
    } else {
      while (i < line.size() && line[i] != _csvSeparator) cell += line[i++];
    }
    finish(std::move(cell));
    if (i >= line.size()) return cells;
    ++i;  // the separator
  }
}

}  // namespace game
