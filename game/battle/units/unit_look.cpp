#include "game/battle/units/unit_look.h"

#include "engine/anim/animator.h"
#include "engine/world/world_visual.h"

namespace game {

using engine::Color;
using engine::WorldVisual;

std::string_view ModelControllerName(std::string_view modelPath) {
  const std::size_t slash = modelPath.rfind('/');
  return slash == std::string_view::npos ? modelPath : modelPath.substr(slash + 1);
}

const engine::Prefab* UnitModelPrefab(const std::string& modelPath) {
  if (modelPath.empty()) return nullptr;
  if (const engine::Prefab* prefab = engine::Prefabs::Find(modelPath)) return prefab;
  const std::string controller(ModelControllerName(modelPath));
  engine::Prefabs::Register(modelPath, [controller](engine::GameObject& root) {
    engine::GameObject* rig = engine::GameObject::Create("Rig", root.transform());
    rig->AddComponent<engine::Animator>()->controllerName = controller;
    auto* label = rig->AddComponent<engine::WorldVisual>();
    label->size = {0, 0};
    label->offset = {0, 2.2f, 0};
    label->labelSize = 0.3f;
    label->labelColor = engine::Color(0.92f, 0.92f, 0.8f);
    rig->AddComponent<PoseLabel>();
  });
  return engine::Prefabs::Find(modelPath);
}

void PoseLabel::OnEnable() {
  auto* anim = GetComponent<engine::Animator>();
  if (!anim) return;
  anim->onStatePlayed = [self = engine::Ref<PoseLabel>(this)](const std::string& state) {
    if (PoseLabel* pose = self.get()) pose->Show(state);
  };
  Show(anim->currentState());
}

void PoseLabel::Show(const std::string& state) {
  if (auto* label = GetComponent<engine::WorldVisual>())
    label->label = state == engine::Animator::kIdleState ? std::string() : state;
}

namespace {

struct KindLook {
  std::string_view type;
  WorldVisual::Shape shape;
  engine::Vector2 size;
  Color color;
};

constexpr KindLook kKindLooks[] = {
    {"player", WorldVisual::Shape::Box, {0.8f, 1.8f}, Color(0.3f, 0.55f, 0.85f)},
    {"monster", WorldVisual::Shape::Box, {0.9f, 1.3f}, Color(0.55f, 0.4f, 0.25f)},
    {"boss", WorldVisual::Shape::Box, {1.3f, 1.9f}, Color(0.45f, 0.1f, 0.35f)},
    {"pet", WorldVisual::Shape::Circle, {1.0f, 0.9f}, Color(0.35f, 0.7f, 0.35f)},
    {"skeletons", WorldVisual::Shape::Box, {0.7f, 1.6f}, Color(0.85f, 0.85f, 0.75f)},
    {"spellTotem", WorldVisual::Shape::Box, {0.4f, 2.0f}, Color(0.55f, 0.35f, 0.8f)},
    {"cannibal", WorldVisual::Shape::Circle, {1.1f, 1.1f}, Color(0.85f, 0.45f, 0.15f)},
    {"summonStrike", WorldVisual::Shape::Circle, {0.8f, 1.2f}, Color(0.95f, 0.85f, 0.3f)},
    {"triggerElf", WorldVisual::Shape::Circle, {0.5f, 0.5f}, Color(0.4f, 0.9f, 0.95f)},
};
constexpr KindLook kOtherKind{"", WorldVisual::Shape::Box, {0.9f, 1.5f}, Color(0.5f, 0.5f, 0.5f)};

}  // namespace

void ShowUnitKind(engine::GameObject& unit, std::string_view npcType) {
  auto* body = unit.GetComponent<WorldVisual>();
  if (!body) return;
  const KindLook* look = &kOtherKind;
  for (const KindLook& kind : kKindLooks)
    if (kind.type == npcType) look = &kind;
  body->shape = look->shape;
  body->size = look->size;
  body->color = look->color;
}

}  // namespace game
