// Whether the storefront's client is there: a singleton component, made on first question. The storefront of
// this build is the local stand-in of engine/services: a folder shared between profiles (the preference
// "storefrontFolder", "storefront" in the data folder by default) with this player's profile. The client is
// there when that folder can be opened and the preference "storefrontOff" is not 1; every feature that needs it
// takes its own path without it.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/services/storefront_folder.h"

namespace game {

class SteamManager : public engine::Component {
 public:
  // The registered instance; when there is none, a new object "SteamManager" carrying one.
  static SteamManager* Instance();
  static bool Initialized();

  static inline bool s_EverInitialized = false;
  bool m_bInitialized = false;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override {}

  // The opened stand-in (its folder and this player's profile); none while m_bInitialized is false.
  const std::optional<engine::Storefront>& storefront() const { return storefront_; }

 private:
  static inline engine::Ref<SteamManager> s_instance;
  std::optional<engine::Storefront> storefront_;
};

}  // namespace game
