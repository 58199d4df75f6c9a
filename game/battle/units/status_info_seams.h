// Calls of the unit record's construction and per-frame work (status_info.cpp) into battle work that is not
// written yet. None is left: the pet upkeep is the record's own; this file goes with unit_seams.h.
#pragma once

#include "game/battle/units/unit_seams.h"

namespace game {

}  // namespace game
