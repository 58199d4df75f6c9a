// Whether the storefront's client is there: a singleton component, made on first question. The storefront of
// this build is the local stand-in of engine/services (a profile in the data folder, rooms in a shared folder),
// so the client is there whenever the data folder is.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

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

 private:
  static inline engine::Ref<SteamManager> s_instance;
};

}  // namespace game
