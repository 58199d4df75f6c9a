// A unit's animation controller: which controller asset it plays (the asset's name keys the game's animation
// table), the playback speed, the state playing, and the parameters the game sets. The world drawing shows
// the state; there are no skeletal animations behind it.
//
// Every controller has the same small graph, evaluated once per frame after the state's time has advanced
// (at most one change per frame):
//   - the trigger "Run_1" starts the state "Run" from its start while the bool "Run" is true, from whatever
//     state plays, and is used up by that. With "Run" false it waits; a state played by name drops it, so a
//     cast or a death in the frame a run began keeps its own state;
//   - "Idle" goes to "Run" while the bool "Run" is true, and "Run" back to "Idle" while it is false;
//   - a state that was given a length returns to "Idle" once it has played that long (at the controller's
//     speed). States without one (the default) hold until something else plays. The game gives its cast
//     states their lengths from its own animation table.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
 public:
  static constexpr std::string_view kIdleState = "Idle";
  static constexpr std::string_view kRunState = "Run";
  static constexpr std::string_view kRunBool = "Run";
  static constexpr std::string_view kRunTrigger = "Run_1";

  std::string controllerName;  // the controller asset's name
  float speed = 1;
  // Called with the state each time one starts playing (by name or through the graph), for what shows it.
  std::function<void(const std::string&)> onStatePlayed;

  // Plays a state by name from its start; a trigger set before it no longer acts.
  void Play(std::string_view state);
  const std::string& currentState() const { return state_; }
  // Seconds of scaled time the current state has played, times the speed.
  float stateTime() const { return stateTime_; }

  // How long `state` plays before it returns to "Idle", in seconds at speed 1; 0 or less: it holds.
  void SetStateLength(std::string_view state, float seconds);
  float StateLength(std::string_view state) const;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // An integer parameter (0 until set); the graph reads none, what shows the controller may.
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // A trigger stays set until the game resets it, the transition it drives uses it up, or a state is played.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  void Update() override;

 private:
  // Lengths are looked up by name when a state starts: the map takes the names as they come, without building
  // a string for each lookup.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };

  std::string state_{kIdleState};
  float stateTime_ = 0;
  float stateLength_ = 0;  // the current state's length, looked up when it starts
  // The graph's own parameters, which it reads every frame, are kept apart; the few others by name.
  bool run_ = false;         // the bool "Run"
  bool runTrigger_ = false;  // the trigger "Run_1"
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::pair<std::string, int>> integers_;
  std::vector<std::string> triggers_;
  std::unordered_map<std::string, float, NameHash, std::equal_to<>> lengths_;
};

}  // namespace engine
