// Local notifications. At every start the schedule is rebuilt from scratch: whatever was pending is cancelled,
// and each text of `messages` is scheduled on the channel "Default", the i-th (from 0) 1 + 6 i hours from now
// (1, 7, 13, 19 ... h), with the title "Brawnel". While the game runs, notifications whose time has come are
// shown (notification_schedule.h), looked for once a second.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class PNManager : public engine::Component {
 public:
  static constexpr const char* kTitle = "Brawnel";
  static constexpr const char* kIcon = "app_icon";
  static constexpr const char* kDescription = "Default Notification";

  std::vector<std::string> messages;  // scene data: one notification text each
  static inline engine::Ref<PNManager> instance;

  void Awake() override;
  void Start() override;
  void Update() override;

  // One notification `secondTime` seconds from now on the channel `id` named `name` (registered again).
  void SendNotification(const std::string& id, const std::string& title, const std::string& message,
                        int secondTime, const std::string& name);

 private:
  double sinceCheck_ = 0;  // real seconds since the schedule was last looked at
};

}  // namespace game
