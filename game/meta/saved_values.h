// Checks of values read back from save files and the preferences. Those files sit on the player's disk and
// may have been edited or damaged, so a hero name, card id, unit id, layer or map name taken from them is
// outside input: check it here before building a unit, a resource path or a scene load from it. Each check
// that refuses a value logs one warning naming the key it was read under and the value.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::saved_values {

inline constexpr int32_t kFirstLayer = 1;
inline constexpr int32_t kLastLayer = 100;

// A row key of the Talent table.
bool IsHero(std::string_view key, std::string_view hero);
// A card by the card id rule: a SkillsConfig row below 20000, a BuffConfig row from 20000.
bool IsCard(std::string_view key, int32_t cardId);
// A row of NpcConfig.
bool IsNpc(std::string_view key, int32_t npcId);
// 1 to 100.
bool IsLayer(std::string_view key, int32_t layer);
// A scene the game has registered.
bool IsScene(std::string_view key, std::string_view scene);

}  // namespace game::saved_values
