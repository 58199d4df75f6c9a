#include "engine/anim/animator.h"

#include "engine/core/time.h"

namespace engine {

void Animator::Play(std::string_view state) {
  state_ = std::string(state);
  stateTime_ = 0;
  triggers_.clear();
}

void Animator::SetStateLength(std::string_view state, float seconds) {
  if (seconds > 0)
    lengths_[std::string(state)] = seconds;
  else
    lengths_.erase(std::string(state));
}

float Animator::StateLength(std::string_view state) const {
  auto it = lengths_.find(std::string(state));
  return it != lengths_.end() ? it->second : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(std::string(name));
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) { triggers_.insert(std::string(name)); }
void Animator::ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }
bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.contains(std::string(name)); }

void Animator::Update() {
  stateTime_ += Time::deltaTime() * speed;
  const bool running = GetBool(kRunBool);
  if (running && IsTriggerSet(kRunTrigger)) {
    Play(kRunState);
  } else if (state_ == kIdleState && running) {
    Play(kRunState);
  } else if (state_ == kRunState && !running) {
    Play(kIdleState);
  } else if (const float length = StateLength(state_); length > 0 && stateTime_ >= length) {
    Play(kIdleState);
  }
}

}  // namespace engine
