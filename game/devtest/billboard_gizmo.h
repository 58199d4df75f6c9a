// A marker that shows in the scene view only: when the scene's editor icons are drawn (DrawEditorIcon, called by
// the scene's icon pass) it draws the icon `iconName` where its object stands, a camera-facing picture sized in
// world units so that it shrinks with distance, and sets its object's own scale to (0.2, 0.2, 0.2).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

class BillboardGizmo : public engine::Component {
 public:
  static constexpr engine::Vector3 kOwnScale{0.2f, 0.2f, 0.2f};
  static constexpr float kIconSize = 1;  // world units

  std::string iconName = "flag_icon.png";

  void DrawEditorIcon();
  // The icon's own object (drawn at the gizmo's position, apart from its scale); null before the first drawing.
  engine::GameObject* icon() const { return icon_.get(); }
  void OnDisable() override;
  void OnDestroy() override;
  bool takesUpdates() const override { return false; }

 private:
  engine::Ref<engine::GameObject> icon_;
};

// Draws the editor icons of every active BillboardGizmo of the scene each frame, the way a scene editor's
// view does; a developer test scene carries it to show them.
class EditorIconPass : public engine::Component {
 public:
  void LateUpdate() override;
};

}  // namespace game
