/*
 * Finds the controller on first use and keeps it; while none is found, each call searches again.
 */
#include "game/devtest/demo_animation_selector.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace game {

void DemoAnimationSelector::SwitchAnimation(int index) {
  if (!m_Animator) m_Animator = gameObject()->GetComponentInChildren<engine::Animator>();
  if (m_Animator) m_Animator->SetInteger(kMode, index);
}

}  // namespace game
