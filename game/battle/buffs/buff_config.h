// The unit's buff container: the buffs on the unit, their ticks and their removal. Only the type exists so
// far, so that the unit record can hold its handle; the buff work fills it in.
#pragma once

#include "engine/core/component.h"

namespace game {

class BuffConfig : public engine::Component {};

}  // namespace game
