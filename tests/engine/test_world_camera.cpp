// The world camera: projection, picking the floor, and draw order by depth.
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::SceneTest;
// The centre is (640, 360), the point the projection test compares against.
constexpr Vector2 kScreen{1280, 720};

// Stands 20 above the floor and 12 back from the origin, looking down at it, so a larger z on the
// floor is farther away. The tag is what the test of Camera::main() relies on.
Camera* MakeMapCamera() {
  GameObject* go = GameObject::Create("Main Camera");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 20, -12});
  go->transform()->LookAt(Vector3{0, 0, 0});
  return go->AddComponent<Camera>();
}

TEST_F(SceneTest, CameraProjectsTheLookAtPointToTheScreenCentreAndPicksItBack) {
  Camera* cam = MakeMapCamera();
  EXPECT_EQ(Camera::main(), cam);
  auto centre = cam->WorldToScreenPoint({0, 0, 0}, kScreen);
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, 640, 1e-3);
  EXPECT_NEAR(centre->y, 360, 1e-3);
  // Right in the world is right on screen; nearer to the camera is lower on screen.
  EXPECT_GT(cam->WorldToScreenPoint({3, 0, 0}, kScreen)->x, 640);
  // Screen y grows downwards, so lower on the screen means a larger y.
  EXPECT_GT(cam->WorldToScreenPoint({0, 0, -3}, kScreen)->y, 360);
  // The view direction is (0, -20, 12) and this point lies (0, 10, -18) from the camera. Their dot
  // product is -416, and a negative value means behind.
  EXPECT_FALSE(cam->WorldToScreenPoint({0, 30, -30}, kScreen)) << "behind the camera";

  // Goes from a pixel to the floor and back, so the two conversions must be inverses of each other
  // away from the centre too.
  auto floor = cam->ScreenToPlanePoint({900, 500}, kScreen);
  ASSERT_TRUE(floor);
  auto again = cam->WorldToScreenPoint(*floor, kScreen);
  EXPECT_NEAR(again->x, 900, 1e-2);
  EXPECT_NEAR(again->y, 500, 1e-2);
}

TEST_F(SceneTest, FarVisualsDrawFirstAndInactiveOnesNotAtAll) {
  Camera* cam = MakeMapCamera();
  auto make = [](const char* name, Vector3 pos, Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(pos);
    auto* v = go->AddComponent<WorldVisual>();
    v->color = color;
    return go;
  };
  // The near one is made first, so drawing in order of creation would fail the test.
  make("near", {0, 0, -5}, Color::red());
  make("far", {0, 0, 10}, Color::blue());
  make("hidden", {0, 0, 0}, Color::green())->SetActive(false);
  DrawList list;
  cam->Draw(list, kScreen);
  ASSERT_EQ(list.commands.size(), 3u);  // background, far, near
  EXPECT_EQ(list.commands[1].color, Color::blue());
  EXPECT_EQ(list.commands[2].color, Color::red());
  EXPECT_GT(list.commands[2].rect.w, list.commands[1].rect.w) << "nearer is bigger";
}

TEST_F(SceneTest, GroundIsAPolygonUnderEverythingAndIsCutAtTheNearPlane) {
  Camera* cam = MakeMapCamera();
  GameObject* unit = GameObject::Create("unit");
  // The unit is made before the floor and neither is moved, so the floor must come first because
  // of its shape, not its depth or age.
  unit->AddComponent<WorldVisual>()->color = Color::red();
  GameObject* floor = GameObject::Create("floor");
  auto* ground = floor->AddComponent<WorldVisual>();
  ground->shape = WorldVisual::Shape::Ground;
  ground->size = {10, 10};
  ground->color = Color::green();
  DrawList list;
  cam->Draw(list, kScreen);
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[1].shape, DrawShape::Polygon) << "the floor comes before the units on it";
  ASSERT_EQ(list.commands[1].points.size(), 4u);
  // The far edge (z = 5) is narrower on screen than the near edge (z = -5).
  const auto& pts = list.commands[1].points;
  // Corners 0 and 1 are the near edge from left to right, and 2 and 3 the far edge from right to
  // left.
  EXPECT_LT(pts[2].x - pts[3].x, pts[1].x - pts[0].x);

  ground->size = {10, 60};  // reaches behind the camera (at z = -12)
  list.Clear();
  cam->Draw(list, kScreen);
  EXPECT_GE(list.commands[1].points.size(), 4u);
  // An infinite or NaN corner would pass the count check, so each point is tested as well.
  for (const Vector2& p : list.commands[1].points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(SceneTest, DiscIsAFloorPolygonWhoseCornersLieOnItsRim) {
  Camera* cam = MakeMapCamera();
  GameObject* ring = GameObject::Create("ring");
  ring->transform()->set_position({1, 0, 2});
  auto* disc = ring->AddComponent<WorldVisual>();
  disc->shape = WorldVisual::Shape::Disc;
  // The size is the full width, so the rim lies 2 from the centre.
  disc->size = {4, 4};
  DrawList list;
  cam->Draw(list, kScreen);
  ASSERT_EQ(list.commands.size(), 2u);
  EXPECT_EQ(list.commands[1].shape, DrawShape::Polygon);
  ASSERT_EQ(list.commands[1].points.size(), 32u);
  for (const Vector2& p : list.commands[1].points) {
    // Each corner is taken from the screen back to the floor, where it can be measured against the
    // disc's centre at (1, 0, 2).
    const auto onFloor = cam->ScreenToPlanePoint(p, kScreen);
    ASSERT_TRUE(onFloor);
    EXPECT_NEAR(Vector3::Distance(*onFloor, {1, 0, 2}), 2, 1e-3);
  }
}

}  // namespace
}  // namespace engine
