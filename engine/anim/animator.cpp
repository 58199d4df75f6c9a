#include "engine/anim/animator.h"

#include "engine/core/time.h"

namespace engine {

void Animator::Play(std::string_view state) {
  state_ = std::string(state);
  stateTime_ = 0;
}

void Animator::SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(std::string(name));
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(std::string_view name) { triggers_.insert(std::string(name)); }
void Animator::ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }
bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.contains(std::string(name)); }

void Animator::Update() { stateTime_ += Time::deltaTime() * speed; }

}  // namespace engine
