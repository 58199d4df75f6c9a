// The data tables and their lookups. The thirteen tables ship as JSON text resources in two shapes:
//   Dictionary table: {"<row key>": {"<column>": "<text>", ...}, ...}, rows in file order.
//   List table: [["<key column>", "<column>", ...], ["<row key>", "<text>", ...], ...], row 0 the header.
// Every lookup gives the first match in file order, as a scan of the rows and header cells would; the tables
// are indexed when loaded so that each lookup is a hash probe (they run on every cast, buff and hit).
// A missing row, column or cell reads as the empty text (or 0). Texts returned by reference live as long as
// the table they come from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

namespace table_detail {
// Hash map keyed by text that can be probed with a string_view without building a string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;
}  // namespace table_detail

// One row of a Dictionary table: column name -> cell text. A row need not carry every column. Rows are made
// by their table and share its column index, so a cell lookup is one probe in a small, hot map.
class DictionaryRow {
 public:
  // The cell of `column`, or null when the row has no such column.
  const std::string* Find(std::string_view column) const;

 private:
  friend class DictionaryTable;
  using ColumnIndex = table_detail::TextMap<std::size_t>;
  DictionaryRow(std::shared_ptr<const ColumnIndex> columns, std::vector<std::optional<std::string>> cells)
      : columns_(std::move(columns)), cells_(std::move(cells)) {}

  std::shared_ptr<const ColumnIndex> columns_;
  std::vector<std::optional<std::string>> cells_;  // by the table's column number
};

// A Dictionary table: rows by key, keys kept in file order.
class DictionaryTable {
 public:
  using Cells = std::vector<std::pair<std::string, std::string>>;  // column -> text, in file order

  DictionaryTable() = default;
  // Rows in file order. A repeated key keeps its first position and its last cells, and a repeated column
  // its last text, as the JSON reader merges repeated member names.
  explicit DictionaryTable(std::vector<std::pair<std::string, Cells>> rows);

  const DictionaryRow* Find(std::string_view key) const;
  const std::vector<std::string>& keys() const { return keys_; }
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }

 private:
  std::vector<std::string> keys_;
  std::vector<DictionaryRow> rows_;  // parallel to keys_
  table_detail::TextMap<std::size_t> index_;
};

// A List table: a header row naming the columns (cell 0 names the key column) and data rows whose cell 0 is
// the row key. A data row shorter than the header reads its missing cells as empty.
class ListTable {
 public:
  ListTable() = default;
  // `rows` holds the header first; an empty vector makes an empty table.
  explicit ListTable(std::vector<std::vector<std::string>> rows);

  const std::vector<std::string>& header() const { return header_; }
  // The data rows (the header excluded), in file order.
  const std::vector<std::vector<std::string>>& rows() const { return rows_; }
  bool empty() const { return rows_.empty(); }  // no data rows

  // Index of the first data row whose key cell is `key`, or npos.
  std::size_t RowOf(std::string_view key) const;
  // The same for the decimal text of `id` (no leading zeros, '-' for negatives).
  std::size_t RowOf(int32_t id) const;
  // Header index of `column` searched from cell 1 (the key column's own name is not a data column), or npos.
  std::size_t DataColumnOf(std::string_view column) const;
  // Header index of `column` searched from cell 0, or npos.
  std::size_t ColumnOf(std::string_view column) const;
  // Cell `column` of data row `row`; the empty text for npos or a cell the row lacks.
  const std::string& Cell(std::size_t row, std::size_t column) const;

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::vector<std::string> header_;
  std::vector<std::vector<std::string>> rows_;
  table_detail::TextMap<std::size_t> rowByKey_;
  std::unordered_map<int32_t, std::size_t> rowById_;  // rows whose key is the canonical text of an id
  table_detail::TextMap<std::size_t> dataColumn_;      // first header index >= 1 per name
};

// Thrown by ParseLine for a badly escaped double quote; what() is the game's message.
class CsvFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MyReadCSV {
 public:
  // Loaders. A resource that is missing or not a table of the right shape is logged as an error naming the
  // path and the problem, and gives an empty table (so every lookup reads empty texts and zeros).
  static DictionaryTable LoadDictionary(std::string_view path);
  static ListTable LoadListList(std::string_view path);
  // The same from JSON text; `source` names the text in the log. Cells may be strings or numbers (read as
  // written); null reads as empty; other cell values are logged and read as empty.
  static DictionaryTable LoadDictionaryFromText(std::string_view text, std::string_view source);
  static ListTable LoadListListFromText(std::string_view text, std::string_view source);

  // The row of `key`, or null.
  static const DictionaryRow* FindInDictionary(const DictionaryTable& table, std::string_view key);
  // The row of the decimal text of `id`, or null.
  static const DictionaryRow* FindInDictionary(const DictionaryTable& table, int32_t id);

  // The cell of `column` in `row`; the empty text when `row` is null or lacks the column.
  static const std::string& FindInList(const DictionaryRow* row, std::string_view column);
  // The cell of `column` in the first data row keyed by the decimal text of `ID` (or by `key`); the empty
  // text when no row or no data column (searched from header cell 1) matches.
  static const std::string& FindInList(const ListTable& table, int32_t ID, std::string_view column);
  static const std::string& FindInList(const ListTable& table, std::string_view key, std::string_view column);

  // The same cells as 32-bit ints: 0 when absent or empty, else parsed (white space around and a sign
  // allowed); any other text throws engine::FormatError.
  static int32_t FindInList_Int(const DictionaryRow* row, std::string_view column);
  static int32_t FindInList_Int(const ListTable& table, int32_t ID, std::string_view column);

  // Cell `getType` of every data row, in file order, whose cell `setType` is `setValue`; both columns are
  // searched in the header from cell 0. Empty when either column is absent.
  static std::vector<std::string> GetListOfType(const ListTable& table, std::string_view setType,
                                                std::string_view setValue, std::string_view getType);
  // The row keys of a Dictionary table in file order.
  static std::vector<std::string> GetTypeList(const DictionaryTable& table);

  // CSV writing and reading helpers, kept for the table tools.
  // A text holding ',' comes back quoted with its quotes doubled; any other text unchanged.
  static std::string GetCSVFormat(std::string_view text);
  // The cells through GetCSVFormat, joined by ',' and ended by "\r\n".
  static std::string GetCSVFormatLine(const std::vector<std::string>& cells);
  // Splits one line at _csvSeparator (quoted cells may hold it; "" is a quote inside them). Throws
  // CsvFormatError("格式错误，错误的双引号转义") when a closing quote is followed by anything but the
  // separator or the end of the line. A line ending inside a quoted cell gets "\r\n" appended to that cell.
  static std::vector<std::string> ParseLine(std::string_view line);

  static inline char _csvSeparator = ',';
  static inline bool _trimColumns = false;
};

}  // namespace game
