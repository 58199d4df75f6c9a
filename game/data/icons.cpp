/*
 * Turns ids and names from the game's tables into icon sprite names, and damage types and sides
 * into colours. The sprite lookups read the "icon" column of a table held by GameManager, so the
 * first of them may build the configuration. A missing row, column or cell arrives here as empty
 * text, and SpriteOrMissing turns that into the placeholder icon.
 */
#include "game/data/icons.h"

#include "engine/core/numbers.h"
#include "engine/render/icon_set.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"

namespace game {

namespace {

const DictionaryTable& CardTable(int32_t id) {
  GameManager& config = GameManager::config();
  // The same boundary as CardId::kFirstBuffId: 19999 reads SkillsConfig, 20000 reads BuffConfig.
  return id <= 19999 ? config.skillsList : config.buffsList;
}

std::string SpriteOrMissing(const std::string& icon) { return IconSprite(icon.empty() ? kMissingIcon : icon); }

const std::string& IconCell(const DictionaryTable& table, int32_t id) {
  // A missing row is passed on as null and read as empty text. The result refers to the table's
  // own text, so it must not outlive the configuration.
  return MyReadCSV::FindInList(MyReadCSV::FindInDictionary(table, id), "icon");
}

}  // namespace

std::string IconSprite(std::string_view iconName) { return engine::IconSpriteName(iconName); }

std::string CardIconSprite(int32_t cardId) {
  const DictionaryTable& table = CardTable(cardId);
  // Dropping the last digit gives the family's grade-0 row: card 10013 asks row 10010 first, and
  // row 10013 only if that icon is empty.
  const std::string& family = IconCell(table, cardId / 10 * 10);
  return SpriteOrMissing(family.empty() ? IconCell(table, cardId) : family);
}

std::string BuffIconSprite(int32_t buffId) {
  const DictionaryTable& table = CardTable(buffId);
  // The reverse order of CardIconSprite: buff 20013 asks row 20013 first, then 20010.
  const std::string& own = IconCell(table, buffId);
  return SpriteOrMissing(own.empty() ? IconCell(table, buffId / 10 * 10) : own);
}

std::string UnitIconSprite(int32_t npcId) { return SpriteOrMissing(IconCell(GameManager::config().npcList, npcId)); }

std::string HeroIconSprite(std::string_view heroName) {
  int32_t unitId = 0;
  // An unknown hero gives empty text, which does not parse, so it gets the placeholder too.
  if (!engine::numbers::TryParseInt32(MyReadCSV::FindInList(GameManager::config().talentList, heroName, "id"), unitId))
    return IconSprite(kMissingIcon);
  return UnitIconSprite(unitId);
}

std::string KizunaIconSprite(std::string_view kizunaName) {
  const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().kizunaList, kizunaName);
  return SpriteOrMissing(MyReadCSV::FindInList(row, "icon"));
}

engine::Color DamageTypeColor(std::string_view damageType) {
  struct TypeColour {
    std::string_view type;
    engine::Color color;
  };
  static constexpr TypeColour kColours[] = {
      {"AD", engine::Color(0.92f, 0.9f, 0.85f)},             // steel: physical blows and arrows
      {"AP", engine::Color(0.75f, 0.45f, 1.0f)},             // violet: plain spells
      {"FireDamage", engine::Color(1.0f, 0.5f, 0.15f)},
      {"FrostDamage", engine::Color(0.5f, 0.85f, 1.0f)},
      {"LightningDamage", engine::Color(1.0f, 0.95f, 0.35f)},
      {"ElementDamage", engine::Color(0.4f, 1.0f, 0.75f)},   // all three elements at once
      {"ChaosDamage", engine::Color(0.85f, 0.2f, 0.45f)},
  };
  // Exact, case-sensitive match; other text falls through to the grey below.
  for (const TypeColour& entry : kColours)
    if (entry.type == damageType) return entry.color;
  return engine::Color(0.8f, 0.8f, 0.8f);
}

engine::Color SideTint(std::string_view unitTag) {
  return unitTag == "enemy" ? engine::Color(1.0f, 0.6f, 0.55f) : engine::Color(0.65f, 0.85f, 1.0f);
}

}  // namespace game
