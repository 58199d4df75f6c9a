// The unit's attack component: casting, attack timers, running skills and attack jobs. Only the type exists so
// far, so that the unit record can hold its handle; the attack and casting work fills it in.
#pragma once

#include "engine/core/component.h"

namespace game {

class AttackControl : public engine::Component {};

}  // namespace game
