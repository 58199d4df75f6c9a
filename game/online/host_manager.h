// A host button: opens a room through the networking manager, then shows the machine's public address, asked of
// an address-echo web service over HTTPS (one GET, polled once a frame; its URL is the setting
// "publicAddressUrl"). The room stays open whatever the lookup gives.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/net/http_get.h"
#include "engine/ui/text.h"

namespace game {

class HostManager : public engine::Component {
 public:
  static constexpr const char* kDefaultLookupUrl = "https://api.ipify.org";

  engine::Ref<engine::Text> ipText;
  // The lookup's request: the URL from the settings when the component wakes, about 10 s, at most 64 bytes.
  engine::HttpGetSettings lookup;

  void StartHost();

  void Awake() override;

 private:
  engine::Routine GetPublicIPAddress();
};

}  // namespace game
