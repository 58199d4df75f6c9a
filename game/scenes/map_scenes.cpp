#include "game/scenes/map_scenes.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/dressing/scene_dressing.h"
#include "game/menus/esc.h"
#include "game/run/camera_control.h"
#include "game/run/generate_npc.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::NavBox;
using engine::Vector3;

constexpr float kMapFieldOfView = 45;
// What the camera shows past the floor's edge: dark ground, so the map does not float in the sky.
constexpr Color kBeyondTheMap{0.12f, 0.14f, 0.11f, 1};

// One map: the floor rectangle centred on the origin, the rocks standing on it, and the spawn sets. In a set,
// point 0 is the hero's, point 1 the boss's (and the first group's), points 1 to 6 the six monster groups'.
// The map camera stands on the hero's +x +z side looking back over it, so every set puts its groups 10 to 20
// units from the hero toward -x -z, where the camera sees them.
struct MapLayout {
  float halfWidth, halfDepth;
  Color floor, rock;
  std::vector<NavBox> rocks;
  std::vector<std::vector<Vector3>> spawnSets;
};

// The normal run's map: a wide field with rocks scattered over it.
const MapLayout& FieldLayout() {
  static const MapLayout layout{
      28, 20, Color(0.3f, 0.42f, 0.25f), Color(0.45f, 0.42f, 0.38f),
      {{{-6, 1, 12}, {2, 1, 1.5f}},
       {{-12, 1, -6}, {1.5f, 1, 3}},
       {{18, 1, -16}, {3, 1, 1.5f}},
       {{-22, 1, 10}, {1, 1, 1}},
       {{-24, 1, -14}, {1.5f, 1, 1.5f}},
       {{4, 1, -14}, {1, 1, 2}}},
      {{{16, 0, 12}, {8, 0, 4}, {1, 0, 4}, {8, 0, -3}, {2, 0, -2}, {3, 0, 11}, {15, 0, -1}},
       {{22, 0, 14}, {14, 0, 6}, {7, 0, 6}, {14, 0, -1}, {8, 0, 0}, {9, 0, 13}, {21, 0, 1}},
       {{4, 0, 16}, {-4, 0, 8}, {-11, 0, 8}, {-4, 0, 1}, {-10, 0, 2}, {-9, 0, 15}, {3, 0, 3}},
       {{22, 0, 2}, {14, 0, -6}, {7, 0, -6}, {14, 0, -13}, {8, 0, -12}, {9, 0, 1}, {21, 0, -11}}}};
  return layout;
}

// The arena of the streamed modes: a square with a block in each quarter, open around the middle, so the
// streams find room in a ring around the hero wherever it stands.
const MapLayout& ArenaLayout() {
  static const MapLayout layout{
      24, 24, Color(0.46f, 0.4f, 0.3f), Color(0.33f, 0.31f, 0.3f),
      {{{12, 1, 12}, {2, 1, 2}},
       {{-12, 1, 12}, {2, 1, 2}},
       {{12, 1, -12}, {2, 1, 2}},
       {{-12, 1, -12}, {2, 1, 2}},
       {{0, 1, 19}, {4, 1, 1}},
       {{0, 1, -19}, {4, 1, 1}}},
      {{{14, 0, 16}, {6, 0, 8}, {-1, 0, 8}, {6, 0, 1}, {0, 0, 2}, {1, 0, 15}, {13, 0, 3}},
       {{4, 0, 6}, {-4, 0, -2}, {-11, 0, -2}, {-4, 0, -9}, {-10, 0, -8}, {-9, 0, 5}, {3, 0, -7}},
       {{18, 0, 8}, {10, 0, 0}, {3, 0, 0}, {10, 0, -7}, {4, 0, -6}, {5, 0, 7}, {17, 0, -5}}}};
  return layout;
}

GameObject* FloorShape(const char* name, Vector3 centre, engine::Vector2 size, Color color) {
  GameObject* object = GameObject::Create(name);
  object->transform()->set_position(centre);
  auto* look = object->AddComponent<engine::WorldVisual>();
  look->shape = engine::WorldVisual::Shape::Ground;
  look->size = size;
  look->color = color;
  return object;
}

void BuildGround(const MapLayout& layout) {
  GameObject* floor = FloorShape("Floor", Vector3::zero(), {2 * layout.halfWidth, 2 * layout.halfDepth}, layout.floor);
  engine::NavBuildInput input;
  input.AddFloorRect(-layout.halfWidth, -layout.halfDepth, layout.halfWidth, layout.halfDepth);
  for (const NavBox& box : layout.rocks) {
    input.boxes.push_back(box);
    FloorShape("Rock", {box.center.x, 0, box.center.z}, {2 * box.halfExtents.x, 2 * box.halfExtents.z}, layout.rock);
  }
  floor->AddComponent<engine::NavMeshSurface>()->Bake(input);
}

void BuildSpawnSets(const MapLayout& layout) {
  GameObject* sets = GameObject::Create("RefreshPoint");
  sets->set_tag("refreshPoint");
  for (std::size_t s = 0; s < layout.spawnSets.size(); ++s) {
    GameObject* set = GameObject::Create("Set" + std::to_string(s), sets->transform());
    for (std::size_t p = 0; p < layout.spawnSets[s].size(); ++p) {
      GameObject* point = GameObject::Create("Point" + std::to_string(p), set->transform());
      point->transform()->set_position(layout.spawnSets[s][p]);
    }
  }
}

// The map camera looks down on the hero from the offset CameraControl keeps, at the settled height; its narrow
// view keeps units and their bars readable from that distance.
void BuildMapCamera() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->set_tag("MainCamera");
  const Vector3 offset = Vector3::up() * 18 + Vector3::forward() * CameraControl::kOffset +
                         Vector3::right() * CameraControl::kOffset;
  camera->transform()->set_position(offset);
  camera->transform()->LookAt(Vector3::zero());
  auto* view = camera->AddComponent<engine::Camera>();
  view->fieldOfView = kMapFieldOfView;
  view->backgroundColor = kBeyondTheMap;
  camera->AddComponent<MapConfig>();
  camera->AddComponent<CameraControl>();
  camera->AddComponent<GenerateNPC>();
}

// The Escape key of the run: the shop's settings window, or closing the shop's windows when one is open.
void BuildEscapeKey() {
  auto* escape = GameObject::Create("ESC")->AddComponent<ESC>();
  if (GameObject* shopObject = GameObject::FindWithTag("shopConfig"))
    if (const auto* shop = shopObject->GetComponent<ShopConfig>()) escape->BG = {shop->BG_Image, shop->Novice_guide_BG};
}

void BuildMap(const MapLayout& layout) {
  BuildGround(layout);
  BuildEscapeKey();
  BuildSpawnSets(layout);
  BuildMapCamera();
  GameObject* light = GameObject::Create("Directional Light");
  light->transform()->set_eulerAngles({50, -30, 0});
  DressMapEdges(*light, layout.halfWidth, layout.halfDepth);
  GameObject* bars = GameObject::Create("HP_Parent");
  bars->set_tag("HP_Parent");
  bars->transform()->set_localScale(Vector3::one() * kMapBarScale);
  GameObject::Create("GameObjectPoolManager")->AddComponent<GameObjectPoolManager>();
}

}  // namespace

void RegisterMapScenes() {
  engine::SceneManager::RegisterScene(MapConfig::kDefaultMap, [](engine::Scene&) { BuildMap(FieldLayout()); });
  engine::SceneManager::RegisterScene(MapConfig::kFastMap, [](engine::Scene&) { BuildMap(ArenaLayout()); });
}

}  // namespace game
