/*
 * Runs a small state graph on a clock. Update adds scaled frame time, then makes at most one
 * transition, and each transition goes through Play, which resets the clock, caches the new
 * state's length and drops pending triggers. Setters only store values, so a parameter change
 * shows at the next Update.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {

void Animator::Play(std::string_view state) {
  state_ = state;
  stateTime_ = 0;
  stateLength_ = StateLength(state_);
  triggers_.clear();
  runTrigger_ = false;
  // Called last, so the callback already sees the new state, zero time and no triggers.
  if (onStatePlayed) onStatePlayed(state_);
}

void Animator::SetStateLength(std::string_view state, float seconds) {
  // NaN fails this test too, so it removes the length just as zero or a negative does.
  if (seconds > 0) {
    if (auto it = lengths_.find(state); it != lengths_.end())
      it->second = seconds;
    else
      lengths_.emplace(state, seconds);
  } else if (auto it = lengths_.find(state); it != lengths_.end()) {
    lengths_.erase(it);
  }
  // Refreshes the cached length, so a change also reaches the state now playing: 0.8 s in, a new
  // length of 0.5 is already over at the next Update.
  if (state == state_) stateLength_ = StateLength(state_);
}

float Animator::StateLength(std::string_view state) const {
  auto it = lengths_.find(state);
  return it != lengths_.end() ? it->second : 0.0f;
}

namespace {

// The few named parameters beside the graph's own, in the order first set.
template <class Value>
void Store(std::vector<std::pair<std::string, Value>>& parameters, std::string_view name, Value value) {
  for (auto& [other, stored] : parameters)
    if (other == name) {
      stored = value;
      return;
    }
  parameters.emplace_back(name, value);
}

template <class Value>
Value Stored(const std::vector<std::pair<std::string, Value>>& parameters, std::string_view name) {
  for (const auto& [other, stored] : parameters)
    if (other == name) return stored;
  // A name never set reads as false or 0.
  return Value{};
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
  if (name == kRunBool)
    run_ = value;
  else
    Store(bools_, name, value);
}

bool Animator::GetBool(std::string_view name) const { return name == kRunBool ? run_ : Stored(bools_, name); }

void Animator::SetInteger(std::string_view name, int value) { Store(integers_, name, value); }

int Animator::GetInteger(std::string_view name) const { return Stored(integers_, name); }

void Animator::SetTrigger(std::string_view name) {
  if (name == kRunTrigger)
    runTrigger_ = true;
  else if (!IsTriggerSet(name))
    triggers_.emplace_back(name);
}
void Animator::ResetTrigger(std::string_view name) {
  if (name == kRunTrigger)
    runTrigger_ = false;
  else
    std::erase(triggers_, name);
}
bool Animator::IsTriggerSet(std::string_view name) const {
  return name == kRunTrigger ? runTrigger_ : std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::Update() {
  stateTime_ += Time::deltaTime() * speed;
  const bool running = run_;
  // Tested first, so the trigger restarts Run even when Run is already playing.
  if (running && runTrigger_) {
    Play(kRunState);
  } else if (state_ == kIdleState && running) {
    Play(kRunState);
  } else if (state_ == kRunState && !running) {
    Play(kIdleState);
  } else if (stateLength_ > 0 && stateTime_ >= stateLength_) {
    // At speed 2, a length of 1 ends after 0.5 s of frame time; any overshoot is discarded.
    Play(kIdleState);
  }
}

}  // namespace engine
