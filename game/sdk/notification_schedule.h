// The local notifications the game has asked for: their channels and the ones still to come, kept in
// "notifications.json" in the data folder (without a data folder, for this run only). A notification whose time
// comes while the game runs is shown through the desktop's notification service, or logged where there is none.
//
// File: {"channels": [{"id", "name", "description", "importance"}...],
//        "pending": [{"channel", "title", "text", "icon", "fireTime"}...]}
// with "fireTime" the wall-clock reading in the stored-time text form (stored_time.h). The file is read as
// outside input: one that does not read whole is logged and the schedule starts empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/sdk/stored_time.h"

namespace game {

struct NotificationChannel {
  static constexpr int32_t kDefaultImportance = 3;
  std::string id;
  std::string name;
  std::string description;
  int32_t importance = kDefaultImportance;
  bool operator==(const NotificationChannel&) const = default;
};

struct ScheduledNotification {
  std::string channel;
  std::string title;
  std::string text;
  std::string icon;
  LocalDateTime fireTime;  // on the local wall clock, as the player set it
  bool operator==(const ScheduledNotification&) const = default;
};

class NotificationSchedule {
 public:
  // The schedule, read from the data folder on first use.
  static NotificationSchedule& Get();
  // Forgets the schedule in memory: the next Get reads the file again (a restarted process, another folder).
  static void Forget();

  // How a due notification reaches the player. By default the desktop's service, else the log.
  using Shower = std::function<void(const ScheduledNotification&)>;
  static void SetShowerForTesting(Shower show);

  void CancelAll();
  // A channel of the same id is replaced.
  void RegisterChannel(NotificationChannel channel);
  void Schedule(ScheduledNotification notification);
  // Shows and drops every notification due by `now`, in the order they were scheduled.
  void DeliverDue(LocalDateTime now);

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<ScheduledNotification>& pending() const { return pending_; }

 private:
  void Load();
  void Save() const;

  std::filesystem::path file_;
  std::vector<NotificationChannel> channels_;
  std::vector<ScheduledNotification> pending_;
};

}  // namespace game
