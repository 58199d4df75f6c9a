// The developer test scripts on small scenes of their own, stepped at a fixed time step with keys fed in: the
// arrow-key walkers and cameras move and turn as far as a frame's share of their speeds, the child search skips
// the first child's subtree, the target searches pick the weakest target (in reach) and mark it.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/world/world_visual.h"
#include "game/devtest/ani_control.h"
#include "game/devtest/billboard_gizmo.h"
#include "game/devtest/camera_scripts.h"
#include "game/devtest/cube_find.h"
#include "game/devtest/demo_animation_selector.h"
#include "game/devtest/enemy_search.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector3;
namespace keys = engine::keys;

// The tests build small object trees with Object or Enemy, attach the scripts and call Step to run
// frames, then read what the scripts left on transforms, animators and visuals. Some also call a
// search or selector method directly, which gives its result without waiting for a frame. Key
// state lives in Input, outside the objects, so Hold has to come before the Step that should see
// the keys. Expected travel is computed from the scripts' own speeds times kStep, not written out
// as fixed distances.
constexpr float kStep = static_cast<float>(engine::testing::kStep);
constexpr float kNear = 1e-4f;

// Checks each axis separately with a non-fatal EXPECT_NEAR, so a failure shows which axis is off
// and the test carries on.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kNear);
  EXPECT_NEAR(actual.y, expected.y, kNear);
  EXPECT_NEAR(actual.z, expected.z, kNear);
}

class DevTestScriptsTest : public engine::testing::SceneTest {
 protected:
  // Input is static, so keys still held at the end of one test would otherwise drive the scripts
  // of the next.
  void TearDown() override {
    Input::Reset();
    SceneTest::TearDown();
  }
  // Replaces the held keys instead of adding to them: after Hold({Up, Right}), Hold({'s', 'a'})
  // leaves only those two down.
  static void Hold(std::initializer_list<int> held) {
    Input::Reset();
    for (int key : held) Input::FeedKey(key, true);
  }
  static GameObject* Object(const std::string& name, Vector3 position = {}, engine::Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_position(position);
    return go;
  }
};

TEST_F(DevTestScriptsTest, AniControlStandsStillWithoutInputAndRunsWhereTheKeysPoint) {
  GameObject* walker = Object("Walker");
  auto* anim = walker->AddComponent<engine::Animator>();
  walker->AddComponent<AniControl>();
  // The flag starts out true so that finding it false after the step proves the script cleared it,
  // not that it was never set.
  anim->SetBool(engine::Animator::kRunBool, true);
  Step();
  ExpectNear(walker->transform()->position(), {0, 0, 0});
  EXPECT_FALSE(anim->GetBool(engine::Animator::kRunBool));

  // Right and up together: it faces the diagonal and covers a frame's 5 units per second along it.
  Hold({keys::Right, 'w'});
  Step();
  // The diagonal is normalized: at 5 units per second and 64 steps per second a frame covers 0.078
  // units, or about 0.055 on each axis. Without that, two keys would move the walker 1.41 times as
  // fast as one.
  const float along = AniControl::kSpeed * kStep / std::sqrt(2.0f);
  ExpectNear(walker->transform()->position(), {along, 0, along});
  ExpectNear(walker->transform()->forward(), Vector3{1, 0, 1}.normalized());
  EXPECT_TRUE(anim->GetBool(engine::Animator::kRunBool));
}

TEST_F(DevTestScriptsTest, AniControl1DrivesAndTurnsInTheSameFrame) {
  GameObject* tank = Object("Tank");
  tank->AddComponent<AniControl1>();
  Hold({keys::Up, keys::Right});
  Step();
  // No sideways drift is expected although the right key is held too: the move uses the heading
  // from before this frame's turn.
  ExpectNear(tank->transform()->position(), {0, 0, AniControl1::kSpeed * kStep});
  EXPECT_NEAR(tank->transform()->eulerAngles().y, AniControl1::kTurnRate * kStep, kNear);

  // Backward along the heading it has, while turning the other way.
  Hold({'s', 'a'});
  Step();
  // The heading left by the first frame, in radians for sin and cos.
  const float heading = AniControl1::kTurnRate * kStep * engine::mathf::Deg2Rad;
  const float step = AniControl1::kSpeed * kStep;
  // The forward vector at this yaw is (sin, 0, cos). The tank starts at z = step and backs off
  // along that vector, so it ends slightly to the left of the origin.
  ExpectNear(tank->transform()->position(), {-std::sin(heading) * step, 0, step - std::cos(heading) * step});
  EXPECT_NEAR(tank->transform()->eulerAngles().y, 0, kNear);
}

TEST_F(DevTestScriptsTest, CameraMovementGlidesAlongItsOwnAxesAndCameraRotatorTurnsIt) {
  GameObject* camera = Object("Camera");
  camera->transform()->set_eulerAngles({0, 90, 0});  // forward is +x, right is -z
  auto* movement = camera->AddComponent<CameraMovement>();
  Hold({keys::Up, keys::Right});
  Step();
  // Each axis gets a full step: unlike AniControl, two keys together are not scaled down to the
  // length of one.
  const float step = movement->movementSpeed * kStep;
  ExpectNear(camera->transform()->position(), {step, 0, -step});

  Input::Reset();
  auto* rotator = camera->AddComponent<CameraRotator>();
  // 32 degrees per second over 4 steps of 1/64 second gives 2 degrees, so the yaw goes from 90 to
  // 92.
  rotator->speed = 32;
  Step(4);
  EXPECT_NEAR(camera->transform()->eulerAngles().y, 90 + 32 * 4 * kStep, 1e-3f);
  // CameraMovement is still attached, but with the keys released it adds nothing to the position.
  ExpectNear(camera->transform()->position(), {step, 0, -step});
}

TEST_F(DevTestScriptsTest, CubeFindSkipsTheFirstChildsSubtree) {
  struct Case {
    const char* under;  // the child that holds "C1" below it
    bool found;
  };
  for (const Case c : {Case{"First", false}, Case{"Second", true}}) {
    SCOPED_TRACE(c.under);
    GameObject* cube = Object("Cube");
    // Creation order matters: First is made before Second and so is the first child, the one whose
    // subtree is skipped.
    GameObject* first = Object("First", {1, 0, 0}, cube->transform());
    GameObject* second = Object("Second", {2, 0, 0}, cube->transform());
    GameObject* holder = std::string(c.under) == "First" ? first : second;
    GameObject* target = Object("C1", {3, 0, 0}, holder->transform());
    auto* finder = cube->AddComponent<CubeFind>();
    Step(2);
    EXPECT_EQ(finder->Child.get(), c.found ? target->transform() : nullptr);
    ExpectNear(target->transform()->position(), c.found ? Vector3{0, 10, 0} : Vector3{3, 0, 0});
    // The extra step lets the destruction go through before the next case builds another Cube.
    engine::Object::Destroy(cube);
    Step();
  }
}

TEST_F(DevTestScriptsTest, FindChildTakesADirectChildFirstAndSkipsEveryFirstChildsSubtreeOnTheWayDown) {
  GameObject* root = Object("Root");
  // A is the first child of Root, so the C1 below it must not be returned.
  Object("C1", {}, Object("A", {}, root->transform())->transform());
  GameObject* b = Object("B", {}, root->transform());
  Object("C1", {}, Object("X", {}, b->transform())->transform());  // under the first child of B: skipped
  GameObject* deep = Object("C1", {}, Object("Y", {}, b->transform())->transform());
  EXPECT_EQ(FindChild(root->transform(), "C1"), deep->transform());
  // Added last, yet it wins over the deeper match, because direct children are checked before any
  // descent.
  GameObject* direct = Object("C1", {}, root->transform());
  EXPECT_EQ(FindChild(root->transform(), "C1"), direct->transform());
  EXPECT_EQ(FindChild(root->transform(), "C2"), nullptr);
}

// Sets HP before any frame runs, so the searches see it on their first step, and starts the visual
// white so that a red mark stands out.
GameObject* Enemy(const std::string& name, int hp, Vector3 position) {
  GameObject* go = GameObject::Create(name);
  go->transform()->set_position(position);
  go->AddComponent<enemy>()->HP = hp;
  go->AddComponent<engine::WorldVisual>()->color = engine::Color::white();
  return go;
}

TEST_F(DevTestScriptsTest, FindHpPaintsTheFirstOfTheWeakestRed) {
  GameObject* strong = Enemy("Strong", 50, {});
  GameObject* weak = Enemy("Weak", 10, {40, 0, 0});
  // Ties with Weak at 10 HP; Weak was created earlier and is the one expected to be painted.
  GameObject* alsoWeak = Enemy("AlsoWeak", 10, {0, 0, 40});
  auto* finder = GameObject::Create("Finder")->AddComponent<FindHp>();
  Step();
  EXPECT_EQ(finder->Find(), weak->GetComponent<enemy>());
  for (auto [target, red] : {std::pair{strong, false}, std::pair{weak, true}, std::pair{alsoWeak, false}}) {
    const engine::Color color = target->GetComponent<engine::WorldVisual>()->color;
    EXPECT_EQ(color == FindHp::kMarked, red) << target->name();
  }
}

TEST_F(DevTestScriptsTest, FindMinHpOfDistanceMarksTheWeakestInReach) {
  // Has the lowest HP of all but stands beyond kReach from the finder at the origin, so StrongNear
  // wins with 80 against Edge's 90.
  GameObject* weakFar = Enemy("WeakFar", 1, {10.5f, 0, 0});
  GameObject* strongNear = Enemy("StrongNear", 80, {0, 0, 9});
  GameObject* edge = Enemy("Edge", 90, {0, 0, -10});
  auto* finder = GameObject::Create("Finder")->AddComponent<FindMinHpOfDistance>();
  Step();
  EXPECT_EQ(finder->minEnemy(FindMinHpOfDistance::kReach), strongNear->GetComponent<enemy>());
  ExpectNear(strongNear->transform()->localScale(), FindMinHpOfDistance::kMarkedScale);
  ExpectNear(weakFar->transform()->localScale(), Vector3::one());
  ExpectNear(edge->transform()->localScale(), Vector3::one());
  EXPECT_EQ(finder->minEnemy(11), weakFar->GetComponent<enemy>()) << "10.5 units away is in a reach of 11";
}

TEST_F(DevTestScriptsTest, SearchesWithoutTargetsChangeNothing) {
  GameObject* bystander = Object("Bystander");
  // A visual without an enemy component must not count as a target.
  bystander->AddComponent<engine::WorldVisual>();
  auto* anywhere = GameObject::Create("Finder")->AddComponent<FindHp>();
  auto* near = GameObject::Create("NearFinder")->AddComponent<FindMinHpOfDistance>();
  Step();
  EXPECT_EQ(anywhere->Find(), nullptr);
  EXPECT_EQ(near->minEnemy(FindMinHpOfDistance::kReach), nullptr);
  // Now a target exists, but at 30 units it is out of reach, so the result is still null.
  Enemy("Far", 5, {30, 0, 0});
  EXPECT_EQ(near->minEnemy(FindMinHpOfDistance::kReach), nullptr);
}

TEST_F(DevTestScriptsTest, DemoAnimationSelectorSetsTheModeOfTheControllerBelowIt) {
  GameObject* stage = Object("Stage");
  auto* selector = stage->AddComponent<DemoAnimationSelector>();
  selector->SwitchAnimation(2);  // nothing to set yet
  auto* anim = Object("Model", {}, stage->transform())->AddComponent<engine::Animator>();
  // No frame runs in between: the call itself finds the Animator, even though the earlier call
  // came up empty.
  selector->SwitchAnimation(3);
  EXPECT_EQ(selector->m_Animator.get(), anim);
  EXPECT_EQ(anim->GetInteger(DemoAnimationSelector::kMode), 3);
  // Going back to 0 after 3 shows that zero is written like any other mode.
  selector->SwitchAnimation(0);
  EXPECT_EQ(anim->GetInteger(DemoAnimationSelector::kMode), 0);
}

TEST_F(DevTestScriptsTest, BillboardGizmoDrawsItsIconWhereItStandsAndShrinksItsObject) {
  GameObject* marked = Object("Flag", {3, 1, -2});
  auto* gizmo = marked->AddComponent<BillboardGizmo>();
  GameObject::Create("Icons")->AddComponent<EditorIconPass>();
  // The icon does not exist until a frame has run with the pass in the scene.
  EXPECT_EQ(gizmo->icon(), nullptr);
  Step();
  ASSERT_NE(gizmo->icon(), nullptr);
  ExpectNear(marked->transform()->localScale(), BillboardGizmo::kOwnScale);
  const auto* icon = gizmo->icon()->GetComponent<engine::WorldVisual>();
  EXPECT_EQ(icon->sprite, "flag_icon.png");
  ExpectNear(gizmo->icon()->transform()->position(), {3, 1, -2});
  // The icon keeps full size in the world and does not take on the shrunken scale of its object.
  ExpectNear(gizmo->icon()->transform()->lossyScale(), Vector3::one());

  // It follows its object, and goes with it.
  marked->transform()->set_position({0, 0, 5});
  Step();
  ExpectNear(gizmo->icon()->transform()->position(), {0, 0, 5});
  // Taken before the destruction, since the gizmo can no longer be asked for its icon afterwards;
  // the reference turns false once the icon is gone.
  const engine::Ref<GameObject> iconObject(gizmo->icon());
  engine::Object::Destroy(marked);
  Step();
  EXPECT_FALSE(iconObject);
}

}  // namespace
}  // namespace game
