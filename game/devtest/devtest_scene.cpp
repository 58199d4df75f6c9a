#include "game/devtest/devtest_scene.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"
#include "game/devtest/ani_control.h"
#include "game/devtest/billboard_gizmo.h"
#include "game/devtest/camera_scripts.h"
#include "game/devtest/cube_find.h"
#include "game/devtest/demo_animation_selector.h"
#include "game/devtest/enemy_search.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::WorldVisual;
using ui::At;

// Language rows of the panel's captions.
constexpr int32_t kTitleRow = 350, kKeysRow = 351, kModeRow = 352;
constexpr int kModes = 4;
constexpr float kRotatorSpeed = 45;  // degrees per second
// The floor's three rows, from the camera's far side to its near side.
constexpr float kBackRow = 10, kMiddleRow = 1, kFrontRow = -11;
constexpr float kLabelSize = 0.6f;  // world units, readable from the camera

const Color kFloor{0.22f, 0.25f, 0.3f, 1};
const Color kWalker{0.35f, 0.7f, 0.95f, 1};
const Color kMarker{0.95f, 0.75f, 0.3f, 1};
const Color kTarget{0.8f, 0.8f, 0.85f, 1};
const Color kReach{0.4f, 0.9f, 0.5f, 0.18f};

// Rewrites its text every frame from what it reads.
class Readout : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  std::function<std::string()> read;

  void LateUpdate() override {
    if (text && read) text->set_text(read());
  }
};

GameObject* Placed(const std::string& name, Vector3 position, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->set_position(position);
  return go;
}

WorldVisual* Look(GameObject* go, WorldVisual::Shape shape, Vector2 size, Color color, const std::string& label = "") {
  auto* look = go->AddComponent<WorldVisual>();
  look->shape = shape;
  look->size = size;
  look->color = color;
  look->label = label;
  look->labelSize = kLabelSize;
  return look;
}

// A script's carrier: a flat plate on the floor that shows which way it faces, and a standing body with the
// script's name over it.
GameObject* Carrier(const std::string& name, Vector3 position, Color color, Vector2 plate = {1.2f, 2.2f}) {
  GameObject* go = Placed(name, position);
  Look(go, WorldVisual::Shape::Ground, plate, color);
  Look(Placed("Body", position, go->transform()), WorldVisual::Shape::Box, {0.8f, 1.4f}, color, name);
  return go;
}

void Camera() {
  GameObject* camera = Placed("Main Camera", {0, 21, -27});
  camera->set_tag("MainCamera");
  camera->transform()->LookAt({0, 0, 0});
  auto* view = camera->AddComponent<engine::Camera>();
  view->fieldOfView = 50;
  view->backgroundColor = Color(0.08f, 0.09f, 0.12f, 1);
}

// The middle row: what the arrow keys or WASD drive, and the steady turn. Gives the runner's controller.
engine::Animator* WalkersRow() {
  GameObject* runner = Carrier("AniControl", {-12, 0, kMiddleRow}, kWalker);
  auto* anim = runner->AddComponent<engine::Animator>();
  runner->AddComponent<AniControl>();
  Carrier("AniControl1", {-5, 0, kMiddleRow}, kWalker)->AddComponent<AniControl1>();
  Carrier("CameraMovement", {2, 0, kMiddleRow}, kWalker)->AddComponent<CameraMovement>();
  Carrier("CameraRotator", {10, 0, kMiddleRow}, kMarker, {5, 0.8f})->AddComponent<CameraRotator>()->speed =
      kRotatorSpeed;
  return anim;
}

// The back row: the child search (a "C1" under its first child, which it must not find, and one under its second,
// which it lifts to (0, 10, 0)), the icon marker and the animation switch.
DemoAnimationSelector* BackRow() {
  GameObject* cube = Placed("CubeFind", {-2, 0, kBackRow});
  Look(cube, WorldVisual::Shape::Box, {1, 1}, kMarker, "CubeFind");
  GameObject* first = Placed("First", {-4, 0, kBackRow}, cube->transform());
  Look(Placed("C1", {-4, 0, kBackRow + 2}, first->transform()), WorldVisual::Shape::Box, {0.8f, 0.8f}, kTarget,
       "C1 (first child)");
  GameObject* second = Placed("Second", {0, 0, kBackRow}, cube->transform());
  Look(Placed("C1", {2, 0, kBackRow + 2}, second->transform()), WorldVisual::Shape::Box, {0.8f, 0.8f}, kMarker,
       "C1 (second child)");
  cube->AddComponent<CubeFind>();

  // The marked object beside its name, since the gizmo shrinks the object it sits on.
  GameObject* marked = Placed("BillboardGizmo", {9, 0, kBackRow});
  Look(marked, WorldVisual::Shape::Box, {0.8f, 1.4f}, kMarker, "BillboardGizmo");
  GameObject* flag = Placed("Flag", {10.5f, 0, kBackRow}, marked->transform());
  Look(flag, WorldVisual::Shape::Box, {1, 1}, kMarker);
  flag->AddComponent<BillboardGizmo>();
  Placed("EditorIcons", {})->AddComponent<EditorIconPass>();

  GameObject* stage = Placed("DemoAnimationSelector", {-12, 0, kBackRow});
  GameObject* model = Placed("Model", {-12, 0, kBackRow}, stage->transform());
  Look(model, WorldVisual::Shape::Box, {1, 1.6f}, kWalker, "DemoAnimationSelector");
  model->AddComponent<engine::Animator>();
  return stage->AddComponent<DemoAnimationSelector>();
}

// The front row: targets with their health; the weakest of all turns red, the weakest within the seeker's reach
// (the green disc) doubles in size. The weakest of all stands 10.5 units from the seeker, just out of reach.
void TargetsRow() {
  constexpr float kRow = kFrontRow, kSeeker = -10;
  GameObject* seeker = Placed("FindMinHpOfDistance", {kSeeker, 0, kRow});
  Look(seeker, WorldVisual::Shape::Disc, {2 * FindMinHpOfDistance::kReach, 2 * FindMinHpOfDistance::kReach}, kReach);
  Look(Placed("Body", {kSeeker, 0, kRow}, seeker->transform()), WorldVisual::Shape::Box, {0.8f, 1.4f}, kMarker,
       "FindMinHpOfDistance");
  seeker->AddComponent<FindMinHpOfDistance>();
  struct Target {
    int hp;
    float x;
  };
  for (const Target t : {Target{70, kSeeker - 4}, Target{40, kSeeker + 9}, Target{5, kSeeker + 10.5f},
                         Target{20, kSeeker + 20}}) {
    GameObject* target = Placed("enemy", {t.x, 0, kRow});
    target->AddComponent<enemy>()->HP = t.hp;
    Look(target, WorldVisual::Shape::Circle, {0.9f, 0.9f}, kTarget, "HP " + std::to_string(t.hp));
  }
  Look(Placed("FindHp", {kSeeker + 26, 0, kRow}), WorldVisual::Shape::Box, {0.8f, 1.4f}, kMarker, "FindHp")
      ->gameObject()
      ->AddComponent<FindHp>();
}

void Panel(engine::Animator* runnerAnimator, DemoAnimationSelector* selector) {
  Transform* canvas = ui::MakeCanvas("Canvas")->transform();
  GameObject* panel =
      ui::MakeImage("Panel", canvas, At(ui::kTopRight, {-20, -20}, {620, 330}), ui::palette::kWindow)->gameObject();
  Transform* p = panel->transform();
  ui::MakeCaption("Title", p, At(ui::kTop, {0, -14}, {580, 50}), kTitleRow, 34, ui::palette::kAccent);
  ui::MakeCaption("Keys", p, At(ui::kTop, {0, -64}, {580, 40}), kKeysRow, 24);

  engine::Text* lines = ui::MakeText("Readout", p, At(ui::kTopLeft, {20, -112}, {580, 120}), "", 22,
                                     Color::white(), engine::TextAlign::UpperLeft);
  auto* readout = panel->AddComponent<Readout>();
  readout->text = lines;
  const engine::Ref<engine::Animator> runner(runnerAnimator);
  const engine::Ref<DemoAnimationSelector> stage(selector);
  readout->read = [runner, stage] {
    std::string text = "AniControl: Run = ";
    text += runner && runner->GetBool(engine::Animator::kRunBool) ? "true" : "false";
    text += "\nDemoAnimationSelector: Mode = ";
    text += stage && stage->m_Animator ? std::to_string(stage->m_Animator->GetInteger(DemoAnimationSelector::kMode))
                                       : "-";
    return text;
  };

  ui::MakeCaption("Mode", p, At(ui::kBottomLeft, {20, 24}, {240, 60}), kModeRow, 26, Color::white(),
                  engine::TextAlign::MiddleLeft);
  for (int mode = 0; mode < kModes; ++mode) {
    engine::Button* button = ui::MakeButton("Mode" + std::to_string(mode), p,
                                            At(ui::kBottomLeft, {270 + 80 * static_cast<float>(mode), 24}, {64, 60}),
                                            std::to_string(mode), ui::palette::kButton);
    ui::OnClick(button, [stage, mode] {
      if (stage) stage->SwitchAnimation(mode);
    });
  }
}

void BuildDevTest() {
  Camera();
  Look(Placed("Floor", {}), WorldVisual::Shape::Ground, {44, 34}, kFloor);
  engine::Animator* runner = WalkersRow();
  DemoAnimationSelector* selector = BackRow();
  TargetsRow();
  Panel(runner, selector);
}

}  // namespace

void RegisterDevTestScene() {
  engine::SceneManager::RegisterScene(kDevTestScene, [](engine::Scene&) { BuildDevTest(); });
}

}  // namespace game
