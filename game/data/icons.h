// The icons the game draws its cards, heroes, monsters, bonds and buffs with, as named in the tables' "icon"
// column (docs/CONTENT.md keeps the choices). Each lookup gives a sprite name for an engine::Image or a
// WorldVisual: the icon is drawn in white and takes the graphic's colour as its tint. Without the icon set
// (scripts/setup fetches it) the same sprite names draw generated badges, so callers never ask which they get.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace game {

// Drawn for a row that names no icon (or a row that does not exist).
inline constexpr std::string_view kMissingIcon = "perspective-dice-six-faces-random";

// "icon:" + name: the sprite of any icon of the set by its name.
std::string IconSprite(std::string_view iconName);

// A card's icon is its family's: the "icon" of the family's grade-0 row (SkillsConfig for ids up to 19999,
// BuffConfig above), else the card's own row's.
std::string CardIconSprite(int32_t cardId);
// A buff's (or talent's) icon: its own row's "icon", else its family's.
std::string BuffIconSprite(int32_t buffId);
// A unit's icon: its NpcConfig row's "icon" (monsters, pets, heroes).
std::string UnitIconSprite(int32_t npcId);
// A hero's portrait: the icon of its Talent row's unit.
std::string HeroIconSprite(std::string_view heroName);
// A bond's icon: its KizunaBuff row's "icon".
std::string KizunaIconSprite(std::string_view kizunaName);

// The colour of a damage type ("AD", "AP", "FireDamage", "FrostDamage", "LightningDamage", "ElementDamage",
// "ChaosDamage"; anything else is neutral): projectiles, hit flashes and areas of that type take it.
engine::Color DamageTypeColor(std::string_view damageType);

// The tint of a unit's figure by its side tag ("enemy", else friendly).
engine::Color SideTint(std::string_view unitTag);

// The icon set's credit line (authors and licence), for the main screen and the README.
inline constexpr std::string_view kIconCredits =
    "Icons: game-icons.net by Lorc, Delapouite and contributors, CC BY 3.0";

}  // namespace game
