/*
 * Turns the text cells of buff and card rows into numbers and follows links between rows. Number
 * and Integer parse strictly and leave through Malformed when the text does not parse, while
 * NumberOr0 and IntegerOr0 let an empty cell pass as 0. WalkPassiveChain uses that 0 as the end
 * mark of a chain and hands each link to its caller. The tables come from GameManager::config().
 */
#include "game/battle/buffs/buff_rows.h"

#include <string>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "game/battle/row_cells.h"
#include "game/data/game_manager.h"

namespace game::buff_rows {
namespace {

[[noreturn]] void Malformed(int32_t id, std::string_view column, const std::string& text) {
  throw engine::FormatError("BuffConfig row \"" + std::to_string(id) + "\" column \"" + std::string(column) +
                            "\": \"" + text + "\" is not a number");
}

// The chain text "a -> b -> c" of the ids walked so far and the one that comes back.
std::string ChainText(const std::vector<int32_t>& walked, int32_t back) {
  std::string text;
  for (int32_t id : walked) text += std::to_string(id) + " -> ";
  return text + std::to_string(back);
}

}  // namespace

float Number(int32_t id, const DictionaryRow* row, std::string_view column) {
  const std::string& text = Cell(row, column);
  float value = 0;
  if (!engine::numbers::TryParseFloat(text, value)) Malformed(id, column, text);
  return value;
}

int32_t Integer(int32_t id, const DictionaryRow* row, std::string_view column) {
  const std::string& text = Cell(row, column);
  int32_t value = 0;
  if (!engine::numbers::TryParseInt32(text, value)) Malformed(id, column, text);
  return value;
}

float NumberOr0(int32_t id, const DictionaryRow* row, std::string_view column) {
  // The empty test has to come first, because Number throws for an empty cell.
  return Cell(row, column).empty() ? 0 : Number(id, row, column);
}

int32_t IntegerOr0(const DictionaryRow* row, std::string_view column) { return MyReadCSV::FindInList_Int(row, column); }

const DictionaryRow* BuffRow(int32_t id) { return MyReadCSV::FindInDictionary(GameManager::config().buffsList, id); }

void WalkPassiveChain(int32_t id, const std::function<void(int32_t, const DictionaryRow*)>& visit) {
  std::vector<int32_t> walked;
  std::unordered_set<int32_t> passed;
  for (int32_t a = id; a > 0;) {
    // A failed insert means the link was passed before, so walked holds at least one id and back()
    // is valid. For 5 -> 7 -> 5 both rows have been visited once, and the error names row 7, whose
    // cell leads back.
    if (!passed.insert(a).second) {
      const int32_t last = walked.back();
      engine::Debug::LogError(std::string(CardId::IsBuff(last) ? "BuffConfig" : "SkillsConfig") + " row \"" +
                              std::to_string(last) + "\" column \"passive\": the chain " + ChainText(walked, a) +
                              " comes back to a row it has passed; it stops there");
      return;
    }
    walked.push_back(a);
    const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().CardTable(a), a);
    visit(a, row);
    // The row is read again after the visit, so a visitor must not invalidate it.
    a = IntegerOr0(row, "passive");
  }
}

std::vector<int32_t> BondTierBuffs(std::string_view bond) {
  const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().kizunaList, bond);
  std::vector<int32_t> tiers;
  // Empty cells are skipped, so an index in the result is not a tier number: with only "skill2"
  // filled, its id sits at index 0.
  for (const char* column : {"skill1", "skill2", "skill3"})
    if (!Cell(row, column).empty()) tiers.push_back(MyReadCSV::FindInList_Int(row, column));
  return tiers;
}

}  // namespace game::buff_rows
