// A unit's animation controller: which controller asset it plays (the asset's name keys the game's animation
// table), the playback speed, the state playing, and the parameters the game sets. The world drawing shows
// the state; there are no skeletal animations behind it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
 public:
  std::string controllerName;  // the controller asset's name
  float speed = 1;

  // Plays a state by name from its start.
  void Play(std::string_view state);
  const std::string& currentState() const { return state_; }
  // Seconds of scaled time the current state has played, times the speed.
  float stateTime() const { return stateTime_; }

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // A trigger stays set until the game resets it or a state change consumes it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  void Update() override;

 private:
  std::string state_ = "Idle";
  float stateTime_ = 0;
  std::unordered_map<std::string, bool> bools_;
  std::unordered_set<std::string> triggers_;
};

}  // namespace engine
