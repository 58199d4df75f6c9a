// The two sides of a fight as the battle code reads them: a unit tagged "enemy" fights on the enemy list,
// any other on the friend list.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

using UnitList = std::vector<engine::Ref<engine::GameObject>>;

// The list of `unit`'s own side, and of the side it fights.
UnitList& OwnSide(const engine::GameObject& unit);
UnitList& OtherSide(const engine::GameObject& unit);

// A uniformly random unit of `side` whose distance from `centre` is at most `reach` plus half its width; null
// when none is.
engine::GameObject* RandomUnitWithin(const UnitList& side, engine::Vector3 centre, float reach);

}  // namespace game
