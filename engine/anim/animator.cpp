#include "engine/anim/animator.h"

#include "engine/core/time.h"

namespace engine {

void Animator::Play(std::string_view state) {
  state_ = state;
  stateTime_ = 0;
  stateLength_ = StateLength(state_);
  triggers_.clear();
  if (onStatePlayed) onStatePlayed(state_);
}

void Animator::SetStateLength(std::string_view state, float seconds) {
  if (seconds > 0) {
    if (auto it = lengths_.find(state); it != lengths_.end())
      it->second = seconds;
    else
      lengths_.emplace(state, seconds);
  } else if (auto it = lengths_.find(state); it != lengths_.end()) {
    lengths_.erase(it);
  }
  if (state == state_) stateLength_ = StateLength(state_);
}

float Animator::StateLength(std::string_view state) const {
  auto it = lengths_.find(state);
  return it != lengths_.end() ? it->second : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (auto it = bools_.find(name); it != bools_.end())
    it->second = value;
  else
    bools_.emplace(name, value);
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) {
  if (!triggers_.contains(name)) triggers_.emplace(name);
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}
bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.contains(name); }

void Animator::Update() {
  stateTime_ += Time::deltaTime() * speed;
  const bool running = GetBool(kRunBool);
  if (running && IsTriggerSet(kRunTrigger)) {
    Play(kRunState);
  } else if (state_ == kIdleState && running) {
    Play(kRunState);
  } else if (state_ == kRunState && !running) {
    Play(kIdleState);
  } else if (stateLength_ > 0 && stateTime_ >= stateLength_) {
    Play(kIdleState);
  }
}

}  // namespace engine
