// The rules of the hero list: how many heroes the save slot unlocks and which heroes stand as the slot's boss
// records (shown in their boss form and not startable until the final layer has been won).
#pragma once

#include <cstdint>
#include <string>

namespace game {

class PlayerPrefEx;

namespace hero_selection {

inline constexpr int32_t kHeroCount = 8;

// Modes "fast", "battle" and "challenge" unlock every hero; otherwise the deepest layer cleared on the slot
// ("maxLayer") does: 45 and more all eight, 30 six, 15 four, else one.
int32_t UnlockedHeroCount(const std::string& mode, const PlayerPrefEx* slot);

// Outside modes "fast" and "battle", and until "GameOver" is on the slot, a hero whose name one of the slot's
// boss record keys ("player15" .. "player100") holds is a boss hero.
bool IsBossHero(const std::string& hero, const std::string& mode, const PlayerPrefEx* slot);

}  // namespace hero_selection
}  // namespace game
