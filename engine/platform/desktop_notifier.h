// Notifications on the desktop's notification service (the freedesktop one, through libnotify), for telling the
// player something while the program's window may be out of sight. A build without libnotify, or a session
// where no service answers (no desktop, headless), shows nothing, and Show says so: the caller tells the player
// some other way.
#pragma once

#include <string>

namespace engine {

class DesktopNotifier {
 public:
  // Whether this build can reach a notification service at all.
  static bool Supported();
  // Shows one notification with `title` and `body`; false when nothing could be shown. Main thread.
  static bool Show(const std::string& title, const std::string& body);
};

}  // namespace engine
