/*
 * Show starts libnotify on first use, sends one notification and returns whether that succeeded;
 * built without libnotify, both methods just return false.
 */
#include "engine/platform/desktop_notifier.h"

#ifdef BRAWNEL_HAVE_LIBNOTIFY
#include <errno.h>
#include <libnotify/notify.h>
#endif

namespace engine {

#ifdef BRAWNEL_HAVE_LIBNOTIFY

bool DesktopNotifier::Supported() { return true; }

bool DesktopNotifier::Show(const std::string& title, const std::string& body) {
  // The service lists notifications under the program's name.
  if (!notify_is_initted() && !notify_init(program_invocation_short_name)) return false;
  NotifyNotification* notification = notify_notification_new(title.c_str(), body.c_str(), nullptr);
  if (!notification) return false;
  GError* error = nullptr;
  const bool shown = notify_notification_show(notification, &error);
  // Set only on failure, and then owned here.
  if (error) g_error_free(error);
  // Released whether or not the service accepted it; `shown` already holds the result.
  g_object_unref(G_OBJECT(notification));
  return shown;
}

#else

bool DesktopNotifier::Supported() { return false; }

bool DesktopNotifier::Show(const std::string&, const std::string&) { return false; }

#endif

}  // namespace engine
