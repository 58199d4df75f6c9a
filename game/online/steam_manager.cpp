/*
 * Opens the storefront in Awake of the one registered instance and answers later questions from
 * that stored result.
 */
#include "game/online/steam_manager.h"

#include "engine/core/game_object.h"
#include "engine/io/data_folder.h"
#include "engine/services/storefront_folder.h"

namespace game {

SteamManager* SteamManager::Instance() {
  if (s_instance) return s_instance.get();
  return engine::GameObject::Create("SteamManager")->AddComponent<SteamManager>();
}

bool SteamManager::Initialized() { return Instance()->m_bInitialized; }

void SteamManager::Awake() {
  // A second instance destroys its whole object and returns before it opens the storefront, so the
  // first one stays registered.
  if (s_instance && s_instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  s_instance = this;
  const std::filesystem::path data = engine::DataFolder();
  storefront_ = engine::OpenStorefront(engine::StorefrontSettingsFromPrefs(data), data);
  m_bInitialized = storefront_.has_value();
  s_EverInitialized = s_EverInitialized || m_bInitialized;
}

void SteamManager::OnEnable() {
  if (!s_instance) s_instance = this;
}

void SteamManager::OnDestroy() {
  // A destroyed duplicate must not unregister the instance still in use.
  if (s_instance.get() == this) s_instance = nullptr;
}

}  // namespace game
