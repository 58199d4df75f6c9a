#include "game/battle/units/unit_look.h"

#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/world/world_visual.h"
#include "game/data/icons.h"

namespace game {

using engine::Color;
using engine::WorldVisual;

// The result is a view into the argument and must not outlive it. A path without a slash is
// returned whole.
std::string_view ModelControllerName(std::string_view modelPath) {
  const std::size_t slash = modelPath.rfind('/');
  return slash == std::string_view::npos ? modelPath : modelPath.substr(slash + 1);
}

namespace {

// The environment is read once, on first use, and only the exact text "1" turns labels on.
// ShowPoseLabels overwrites the stored value, so it wins over the environment.
bool& PoseLabelsSetting() {
  static bool shown = [] {
    const char* asked = std::getenv("BRAWNEL_POSE_LABELS");
    return asked && std::string_view(asked) == "1";
  }();
  return shown;
}

}  // namespace

bool PoseLabelsShown() { return PoseLabelsSetting(); }

void ShowPoseLabels(bool shown) { PoseLabelsSetting() = shown; }

const engine::Prefab* UnitModelPrefab(const std::string& modelPath) {
  if (modelPath.empty()) return nullptr;
  if (const engine::Prefab* prefab = engine::Prefabs::Find(modelPath)) return prefab;
  // Copied into a string because the registered builder outlives this call and the view into
  // modelPath.
  const std::string controller(ModelControllerName(modelPath));
  engine::Prefabs::Register(modelPath, [controller](engine::GameObject& root) {
    engine::GameObject* rig = engine::GameObject::Create("Rig", root.transform());
    rig->AddComponent<engine::Animator>()->controllerName = controller;
    // Checked when the builder runs, not at registration, so a later ShowPoseLabels still affects
    // this template.
    if (!PoseLabelsShown()) return;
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
  // The callback holds a Ref and checks it on each call, since the animator may report a state
  // after the label is gone.
  anim->onStatePlayed = [self = engine::Ref<PoseLabel>(this)](const std::string& state) {
    if (PoseLabel* pose = self.get()) pose->Show(state);
  };
  // Catches up with a state that began before the callback was set.
  Show(anim->currentState());
}

void PoseLabel::Show(const std::string& state) {
  if (auto* label = GetComponent<engine::WorldVisual>())
    label->label = state == engine::Animator::kIdleState ? std::string() : state;
}

namespace {

constexpr std::string_view kShadowName = "Shadow";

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

constexpr float kFigureScale = 1.15f;  // the tallest kinds stay under the health bar (2.1 x size)
constexpr float kKindShade = 0.35f;  // how much of the kind's colour shows in a figure's side tint

// Each side channel is scaled by 0.65 + 0.35 x the kind's channel: side 1.0 with kind 0.3 gives
// 0.755, and a kind channel of 1 leaves the side's unchanged.
Color FigureTint(Color side, Color kind) {
  const auto shade = [](float tint, float own) { return tint * (1 - kKindShade + kKindShade * own); };
  return Color(shade(side.r, kind.r), shade(side.g, kind.g), shade(side.b, kind.b), side.a);
}

void ShowUnitKind(engine::GameObject& unit, std::string_view npcType, std::string_view icon) {
  auto* body = unit.GetComponent<WorldVisual>();
  if (!body) return;
  const KindLook* look = &kOtherKind;
  for (const KindLook& kind : kKindLooks)
    if (kind.type == npcType) look = &kind;
  if (icon.empty()) {
    // The sprite and iconFallback are reset too, so a body that showed an icon before keeps
    // neither.
    body->shape = look->shape;
    body->size = look->size;
    body->color = look->color;
    body->sprite.clear();
    body->iconFallback = WorldVisual::Shape::Sprite;
  } else {
    // Icons are square and drawn inside a margin of their box: the figure's box is wider than the kind is tall.
    body->shape = WorldVisual::Shape::Sprite;
    body->sprite = IconSprite(icon);
    // Both sides come from the kind's height: a player of 1.8 gets a 2.07 square.
    body->size = {look->size.y * kFigureScale, look->size.y * kFigureScale};
    body->color = FigureTint(SideTint(unit.tag()), look->color);
    body->iconFallback = look->shape;
    body->fallbackSize = look->size;
    body->fallbackColor = look->color;
  }
  if (engine::Transform* shadow = unit.transform()->Find(kShadowName))
    if (auto* disc = shadow->gameObject()->GetComponent<WorldVisual>())
      disc->size = {look->size.x * 1.2f, look->size.x * 0.6f};
}

void TintByDamageType(engine::GameObject* effect, std::string_view damageType) {
  auto* visual = effect ? effect->GetComponent<WorldVisual>() : nullptr;
  if (!visual) return;
  const Color colour = DamageTypeColor(damageType);
  visual->color = Color(colour.r, colour.g, colour.b, visual->color.a);
}

void AddUnitShadow(engine::GameObject& unit) {
  engine::GameObject* shadow = engine::GameObject::Create(std::string(kShadowName), unit.transform());
  auto* disc = shadow->AddComponent<WorldVisual>();
  disc->shape = WorldVisual::Shape::Disc;
  disc->color = Color(0, 0, 0, 0.35f);
  // A starting size, which ShowUnitKind replaces in the same 2:1 proportion.
  disc->size = {1, 0.5f};
}

}  // namespace game
