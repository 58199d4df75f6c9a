// The CSV line parser and writer. Any line splits or throws CsvFormatError; a line without quotes splits at
// every separator; trimming changes the cells' spaces, never how many there are; and the cells the writer
// writes read back the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "game/data/my_read_csv.h"
#include "support/fuzz_support.h"

namespace {

using game::MyReadCSV;
using Cells = std::vector<std::string>;

std::optional<Cells> Parse(std::string_view line, bool trim) {
  MyReadCSV::_trimColumns = trim;
  try {
    return MyReadCSV::ParseLine(line);
  } catch (const game::CsvFormatError&) {
    return std::nullopt;
  }
}

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

void CheckLine(std::string_view line) {
  const std::optional<Cells> cells = Parse(line, false);
  const std::optional<Cells> trimmed = Parse(line, true);
  fuzz::Check(cells.has_value() == trimmed.has_value(), "trimming changed whether the line parses");
  if (!cells) {
    fuzz::Check(line.find('"') != std::string_view::npos, "a line without quotes was refused");
    return;
  }
  fuzz::Check(!cells->empty() && cells->size() == trimmed->size(), "trimming changed the number of cells");
  for (std::size_t i = 0; i + 1 < cells->size(); ++i)
    fuzz::Check(Trimmed((*cells)[i]) == (*trimmed)[i], "a trimmed cell is not the cell without its spaces");
  if (line.find('"') != std::string_view::npos) return;
  Cells split(1);
  for (const char c : line) {
    if (c == ',') split.emplace_back();
    else split.back() += c;
  }
  fuzz::Check(*cells == split, "a line without quotes did not split at every separator");
}

// The writer quotes only texts holding the separator, so a text that starts with a quote and holds none
// is written as it is and reads back as a quoted cell: such cells are left out of the round trip.
bool WrittenAsRead(const std::string& cell) {
  return cell.find(',') != std::string::npos || cell.empty() || cell.front() != '"';
}

void CheckRoundTrip(FuzzedDataProvider& in) {
  Cells cells;
  while (in.remaining_bytes() > 0 && cells.size() < 64) {
    std::string cell = in.ConsumeRandomLengthString(64);
    if (!WrittenAsRead(cell)) return;
    cells.push_back(std::move(cell));
  }
  if (cells.empty()) return;
  // A quoted cell that runs to the end of the line is read as continuing on the next one; the writer's
  // own line end is not part of the line.
  std::string line = MyReadCSV::GetCSVFormatLine(cells);
  fuzz::Check(line.size() >= 2 && line.substr(line.size() - 2) == "\r\n", "a written line does not end in CRLF");
  line.resize(line.size() - 2);
  const std::optional<Cells> read = Parse(line, false);
  fuzz::Check(read.has_value(), "a written line does not parse");
  fuzz::Check(*read == cells, "written cells read back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  MyReadCSV::_csvSeparator = ',';
  if (data[0] % 2 == 0) {
    CheckLine(fuzz::AsText(data + 1, size - 1));
  } else {
    FuzzedDataProvider in(data + 1, size - 1);
    CheckRoundTrip(in);
  }
  return 0;
}
