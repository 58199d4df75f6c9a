#include "game/devtest/billboard_gizmo.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/world/world_visual.h"

namespace game {

void BillboardGizmo::DrawEditorIcon() {
  if (!icon_) {
    // Its own root object, so the icon keeps its size whatever the scale of the object it marks.
    icon_ = engine::GameObject::Create("EditorIcon");
    auto* look = icon_->AddComponent<engine::WorldVisual>();
    look->shape = engine::WorldVisual::Shape::Sprite;
    look->size = {kIconSize, kIconSize};
  }
  icon_->SetActive(true);
  auto* look = icon_->GetComponent<engine::WorldVisual>();
  look->sprite = iconName;
  icon_->transform()->set_position(transform()->position());
  transform()->set_localScale(kOwnScale);
}

void BillboardGizmo::OnDisable() {
  if (icon_) icon_->SetActive(false);
}

void BillboardGizmo::OnDestroy() {
  if (icon_) engine::Object::Destroy(icon_.get());
}

void EditorIconPass::LateUpdate() {
  // Gathered first: a first drawing adds its icon to the scene's roots.
  std::vector<BillboardGizmo*> gizmos;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().rootObjects())
    for (BillboardGizmo* gizmo : root->GetComponentsInChildren<BillboardGizmo>()) gizmos.push_back(gizmo);
  for (BillboardGizmo* gizmo : gizmos) gizmo->DrawEditorIcon();
}

}  // namespace game
