#include "game/battle/buffs/buff_rows.h"

#include <string>

#include "engine/core/numbers.h"
#include "engine/core/scene.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/data/game_manager.h"

namespace game::buff_rows {
namespace {

const std::string& Cell(const DictionaryRow* row, std::string_view column) {
  return MyReadCSV::FindInList(row, column);
}

[[noreturn]] void Malformed(int32_t id, std::string_view column, const std::string& text) {
  throw engine::FormatError("BuffConfig row \"" + std::to_string(id) + "\" column \"" + std::string(column) +
                            "\": \"" + text + "\" is not a number");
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
  return Cell(row, column).empty() ? 0 : Number(id, row, column);
}

int32_t IntegerOr0(const DictionaryRow* row, std::string_view column) { return MyReadCSV::FindInList_Int(row, column); }

const DictionaryRow* BuffRow(int32_t id) { return MyReadCSV::FindInDictionary(GameManager::config().buffsList, id); }

std::vector<int32_t> BondTierBuffs(std::string_view bond) {
  const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().kizunaList, bond);
  std::vector<int32_t> tiers;
  for (const char* column : {"skill1", "skill2", "skill3"})
    if (!Cell(row, column).empty()) tiers.push_back(MyReadCSV::FindInList_Int(row, column));
  return tiers;
}

GameObjectPoolManager* EffectPools(const std::string& name) {
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (name.empty() || !pools) return nullptr;
  pools->CreatGameObjectPool(name, engine::Prefabs::Find(name), GameObjectPoolManager::kDefaultCapacity);
  return pools;
}

}  // namespace game::buff_rows
