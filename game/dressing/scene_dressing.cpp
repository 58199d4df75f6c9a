#include "game/dressing/scene_dressing.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/world/reflective_surface.h"
#include "engine/world/world_visual.h"
#include "game/dressing/float_on_water.h"
#include "game/dressing/player_light.h"
#include "game/dressing/reflection_pass.h"
#include "game/dressing/steady_rotation.h"
#include "game/dressing/tree_swinger.h"
#include "game/dressing/vechile_cam.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Look = engine::WorldVisual::Shape;

const Color kWater(0.18f, 0.34f, 0.5f);
const Color kTrunk(0.36f, 0.24f, 0.14f);
const Color kCrown(0.16f, 0.42f, 0.2f);
const Color kLantern(1, 0.78f, 0.38f);
const Color kBird(0.82f, 0.84f, 0.9f);

engine::WorldVisual* Visual(GameObject& object, Look shape, Vector2 size, Color color) {
  auto* look = object.AddComponent<engine::WorldVisual>();
  look->shape = shape;
  look->size = size;
  look->color = color;
  return look;
}

GameObject* Node(const std::string& name, Transform* parent, Vector3 localPosition) {
  GameObject* node = GameObject::Create(name, parent);
  node->transform()->set_localPosition(localPosition);
  return node;
}

// A pond of `size` on the floor at `centre` (on the water layer, so never in its own reflection), with
// lanterns bobbing on it; its reflection texture `textureSize` pixels a side.
void Pond(Vector3 centre, Vector2 size, int textureSize, const std::vector<Vector3>& lanterns) {
  GameObject* pond = GameObject::Create("Water");
  pond->layer = Reflection_pass::kWaterLayer;
  pond->transform()->set_position(centre + Vector3::up() * 0.02f);
  Visual(*pond, Look::Ground, size, kWater)->sharedMaterial =
      std::make_shared<engine::Material>(engine::kReflectiveShader);
  pond->AddComponent<Reflection_pass>()->textureSize = textureSize;

  GameObject* floating = GameObject::Create("Floating");
  floating->transform()->set_position(centre);
  auto* bob = floating->AddComponent<Float_on_water>();
  bob->Speed = 1.6f;
  bob->Range = 12;
  for (std::size_t i = 0; i < lanterns.size(); ++i)
    Visual(*Node("Lantern" + std::to_string(i), floating->transform(), lanterns[i]), Look::Circle, {0.55f, 0.55f},
           kLantern);
}

// Trees on a line from `from` to `to`, swaying sideways to the menu camera: the sway about x, turned by the
// fixed direction of about 90 degrees.
void TreeRow(const std::string& name, Vector3 from, Vector3 to, int count) {
  GameObject* row = GameObject::Create(name);
  for (int i = 0; i < count; ++i) {
    const float share = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
    GameObject* tree = Node("Tree" + std::to_string(i), row->transform(), Vector3::LerpUnclamped(from, to, share));
    Visual(*tree, Look::Box, {0.35f, 2.2f}, kTrunk);
    Visual(*Node("Crown", tree->transform(), {0, 1.8f, 0}), Look::Circle, {2.2f, 2.4f}, kCrown);
  }
  auto* sway = row->AddComponent<TreeSwinger>();
  sway->swingSpeedX = 1.2f;
  sway->swingSpeedRandomnessX = 0.4f;
  sway->swingMaxAngleX = 9;
  sway->swingMaxAngleRandomnessX = 3;
  sway->direction = 90;
  sway->directionRandomness = 10;
}

// A windmill: a tower and four sails on a hub turning about its own z, toward the camera. The parts stand
// upright as flat shapes.
void Windmill(Vector3 foot) {
  const Quaternion upright = Quaternion::Euler(-90, 0, 0);
  GameObject* tower = GameObject::Create("Windmill");
  tower->transform()->SetPositionAndRotation(foot + Vector3::up() * 2.6f, upright);
  Visual(*tower, Look::Ground, {1.2f, 5.2f}, Color(0.55f, 0.5f, 0.44f));
  GameObject* hub = GameObject::Create("Sails");
  hub->transform()->set_position(foot + Vector3(0, 5, -0.2f));
  hub->AddComponent<RotatorZ>()->frequency = 5;
  for (int i = 0; i < 2; ++i) {
    GameObject* sail = Node("Sail" + std::to_string(i), hub->transform(), Vector3::zero());
    sail->transform()->set_localRotation(Quaternion::AngleAxis(90.0f * static_cast<float>(i), Vector3::forward()) *
                                         upright);
    Visual(*sail, Look::Ground, {0.5f, 6}, Color(0.86f, 0.82f, 0.72f));
  }
}

// A bird circling `centre` at `radius`, and `followers` trailing it, each after the one before.
void Birds(Vector3 centre, float radius, int followers) {
  GameObject* pivot = GameObject::Create("BirdPivot");
  pivot->transform()->set_position(centre);
  pivot->AddComponent<RotateThisGO>()->speed = 24;
  GameObject* leader = Node("Bird", pivot->transform(), {radius, 0, 0});
  Visual(*leader, Look::Circle, {0.45f, 0.3f}, kBird);
  Transform* followed = leader->transform();
  for (int i = 0; i < followers; ++i) {
    GameObject* bird = GameObject::Create("Follower" + std::to_string(i));
    bird->transform()->set_position(leader->transform()->position());
    Visual(*bird, Look::Circle, {0.4f, 0.26f}, kBird);
    auto* follow = bird->AddComponent<VechileCam>();
    follow->target = engine::Ref<Transform>(followed);
    follow->offset = {0, 0.3f, 0};
    follow->lag = 0.96f;
    followed = bird->transform();
  }
}

}  // namespace

void DressMainScreenBackdrop(GameObject& light) {
  light.AddComponent<PlayerLight>();
  // The menu is seen whole on a large screen: a finer reflection than the maps'.
  Pond({-15, 0, 3}, {13, 7}, 512, {{-4, 0.2f, -1}, {-1, 0.2f, 1.5f}, {2.5f, 0.2f, -0.5f}, {4.5f, 0.2f, 1.8f}});
  TreeRow("TreesBehindPond", {-22, 0, 8.5f}, {-8, 0, 8.5f}, 6);
  TreeRow("TreesRight", {12, 0, 12}, {24, 0, 6}, 5);
  Windmill({19, 0, 14});
  Birds({0, 9, 6}, 13, 3);
}

void DressMapEdges(GameObject& light, float halfWidth, float halfDepth) {
  light.AddComponent<PlayerLight>();
  const float west = -halfWidth - 2, south = -halfDepth - 9;
  TreeRow("TreesWest", {west, 0, halfDepth}, {west, 0, -halfDepth}, 9);
  TreeRow("TreesSouth", {halfWidth, 0, south}, {-halfWidth + 6, 0, south}, 9);
  // Between the floor's south edge and the trees, which stand in it from the map camera's side.
  Pond({halfWidth * 0.4f, 0, -halfDepth - 4.5f}, {16, 6}, 256, {{-5, 0.2f, -1}, {0, 0.2f, 1}, {4, 0.2f, -1.5f}});
}

}  // namespace game
