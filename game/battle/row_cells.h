// Short reads of one cell of a skill or buff row, as the battle code reads them everywhere.
#pragma once

#include <string>
#include <string_view>

#include "game/data/my_read_csv.h"

namespace game {

// The cell's text; empty for a missing row or column.
inline const std::string& Cell(const DictionaryRow* row, std::string_view column) {
  return MyReadCSV::FindInList(row, column);
}

// An integer cell in thousandths (1500 is 1.5); 0 when empty.
inline float Thousandths(const DictionaryRow* row, std::string_view column) {
  return static_cast<float>(MyReadCSV::FindInList_Int(row, column)) * 0.001f;
}

}  // namespace game
