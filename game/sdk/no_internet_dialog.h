// The dialog shown while the game finds no network: its retry button closes it once the machine is on a network
// again, and leaves it open otherwise.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/platform/network_interfaces.h"
#include "engine/ui/button.h"

namespace game {

class NoInternetDialog : public engine::Component {
 public:
  engine::Ref<engine::Button> retryBtn;
  // Where the retry asks for the machine's interfaces: the system, unless a test scripts its own list.
  std::function<std::vector<engine::NetworkInterface>()> interfaces = engine::ListNetworkInterfaces;

  void Start() override;
  void OnRetry();
};

}  // namespace game
