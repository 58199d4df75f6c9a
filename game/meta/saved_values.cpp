/*
 * Tests a hero, card, unit, layer or scene against the config tables, the layer range or the scene
 * registry. Each check is one expression: a match gives true, and a miss falls through `||` into
 * Refuse, which logs and gives false.
 */
#include "game/meta/saved_values.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/printable_text.h"
#include "game/data/game_manager.h"

namespace game::saved_values {
namespace {

// The false result is what lets a check end in `|| Refuse(...)`. Key and value go through
// PrintableText together, since the value is raw file content.
bool Refuse(std::string_view key, std::string_view value, std::string_view what) {
  engine::Debug::LogWarning(engine::PrintableText("Saved value of \"" + std::string(key) + "\" is not " +
                                                  std::string(what) + ": \"" + std::string(value) + "\"; ignored"));
  return false;
}

bool Refuse(std::string_view key, int32_t value, std::string_view what) {
  return Refuse(key, std::to_string(value), what);
}

}  // namespace

bool IsHero(std::string_view key, std::string_view hero) {
  return GameManager::config().talentList.RowOf(hero) != ListTable::npos || Refuse(key, hero, "a hero");
}

bool IsCard(std::string_view key, int32_t cardId) {
  const GameManager& config = GameManager::config();
  const DictionaryTable& table = CardId::IsBuff(cardId) ? config.buffsList : config.skillsList;
  // The sign test comes first, so 0 or a negative id is refused without a table lookup.
  return (cardId > 0 && MyReadCSV::FindInDictionary(table, cardId)) || Refuse(key, cardId, "a card");
}

bool IsNpc(std::string_view key, int32_t npcId) {
  return MyReadCSV::FindInDictionary(GameManager::config().npcList, npcId) || Refuse(key, npcId, "a unit");
}

bool IsLayer(std::string_view key, int32_t layer) {
  return (layer >= kFirstLayer && layer <= kLastLayer) || Refuse(key, layer, "a layer from 1 to 100");
}

// An empty name is refused before the scene registry is asked.
bool IsScene(std::string_view key, std::string_view scene) {
  return (!scene.empty() && engine::SceneManager::HasScene(scene)) || Refuse(key, scene, "a scene of the game");
}

}  // namespace game::saved_values
