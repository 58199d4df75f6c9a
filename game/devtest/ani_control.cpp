/*
 * Both scripts move their own object once a frame in its local space, with steps scaled by the
 * frame's length so that speed does not depend on the frame rate.
 */
#include "game/devtest/ani_control.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

using engine::Input;
using engine::Time;
using engine::Vector3;

namespace {
// Below this squared length the pressed direction counts as none.
constexpr float kNoDirection = 1e-10f;
}  // namespace

void AniControl::Start() { anim = gameObject()->GetComponent<engine::Animator>(); }

void AniControl::Update() {
  const Vector3 direction{Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
  const bool moves = direction.sqrMagnitude() >= kNoDirection;
  // A zero direction gives LookRotation nothing to face, so without input the object keeps its
  // last facing.
  if (moves) {
    transform()->set_rotation(engine::Quaternion::LookRotation(direction));
    // The object already faces the pressed direction, so local forward leads there, and a diagonal
    // is no faster than a straight run.
    transform()->Translate(Vector3::forward() * (kSpeed * Time::deltaTime()));
  }
  if (anim) anim->SetBool(engine::Animator::kRunBool, moves);
}

void AniControl1::Update() {
  const float v = Input::GetAxis("Vertical");
  const float h = Input::GetAxis("Horizontal");
  const float step = kSpeed * Time::deltaTime();
  // The axis gives just the sign; a half press moves at full speed.
  if (v > 0) transform()->Translate(Vector3::forward() * step);
  if (v < 0) transform()->Translate(Vector3::back() * step);
  const float turn = kTurnRate * Time::deltaTime();
  if (h > 0) transform()->Rotate({0, turn, 0});
  if (h < 0) transform()->Rotate({0, -turn, 0});
}

}  // namespace game
