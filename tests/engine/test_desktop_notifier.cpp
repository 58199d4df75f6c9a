// The desktop's notification service: where none answers, nothing is shown and the caller is told so.
#include <gtest/gtest.h>

#include "engine/platform/desktop_notifier.h"
#include "support/scoped_variable.h"

namespace engine {
namespace {

TEST(DesktopNotifier, WithNoServiceToReachNothingIsShown) {
  const test_support::ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brawnel-bus");
  EXPECT_FALSE(DesktopNotifier::Show("Brawnel", "Your gifts wait"));
  EXPECT_FALSE(DesktopNotifier::Show("Brawnel", "Your gifts wait")) << "a second try after a failed one";
}

}  // namespace
}  // namespace engine
