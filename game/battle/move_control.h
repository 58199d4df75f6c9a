// The unit's movement component: target search and walking. Only the type exists so far, so that the unit
// record can hold its handle; the unit AI and movement work fills it in.
#pragma once

#include "engine/core/component.h"

namespace game {

class MoveControl : public engine::Component {};

}  // namespace game
