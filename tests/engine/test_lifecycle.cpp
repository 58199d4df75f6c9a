// The object model semantics the game leans on: lifecycle order, activation, deferred destroy, weak
// references, searches, the exception barrier.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/journal.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::Journal;
using testing::SceneTest;

// The journal outlives the runtime's teardown, which still calls OnDisable and OnDestroy.
class Lifecycle : public SceneTest {
 protected:
  // Tests read and clear this directly while the recorders append to it. gtest builds a new
  // fixture for each test, so the journal starts empty.
  Journal j;
};

// Records every callback as "<name>.<Callback>" into a shared journal.
class Recorder : public Component {
 public:
  // The journal is held by reference, so it has to outlive the component, including the callbacks
  // made at teardown.
  Recorder(Journal& j, std::string id) : journal_(j), id_(std::move(id)) {}
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  // Joins the id and the callback name, so id "a" in Start gives "a.Start". The tests compare
  // these strings exactly, order included.
  void Log(const char* what) { journal_.lines.push_back(id_ + "." + what); }
  Journal& journal_;
  std::string id_;
};

TEST_F(Lifecycle, LifecycleRunsInOrderAndStartOnlyOnceAcrossReactivation) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>(j, "a");
  // Awake and OnEnable have already run inside AddComponent; Start waits for the first frame.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

  // Emptied so that the zero counts of Awake and Start below speak for the reactivation alone.
  j.lines.clear();
  go->SetActive(false);
  Step();
  go->SetActive(true);
  Step();
  // The frame stepped while inactive leaves no entry: OnDisable is followed directly by the
  // OnEnable of the reactivation.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
  EXPECT_EQ(j.Count("a.Awake"), 0);
  EXPECT_EQ(j.Count("a.Start"), 0);

  j.lines.clear();
  Object::Destroy(go);
  Step();
  // Destroying an active object disables it first, and the frame that removes it no longer updates
  // it.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenFirstActivated) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  // The child is created under a parent that is already inactive, so even Awake is held back,
  // although the child's own flag stays true.
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Recorder>(j, "c");
  Step();
  EXPECT_TRUE(j.lines.empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  // Checked before the next Step: activating the parent wakes and enables the child within the
  // SetActive call.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  Step();
  EXPECT_EQ(j.Count("c.Start"), 1);
}

TEST_F(Lifecycle, DisabledComponentWakesButIsNotEnabledOrUpdated) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>(j, "a");
  r->set_enabled(false);
  // Drops what AddComponent and set_enabled(false) recorded, leaving only what happens while the
  // component is disabled.
  j.lines.clear();
  Step(2);
  EXPECT_TRUE(j.lines.empty());
  r->set_enabled(true);
  Step();
  // The component was disabled before its first frame, so Start is still owed and comes after the
  // late OnEnable.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// Spawns another object from its Update, as a spawner does.
class Spawner : public Component {
 public:
  Spawner(Journal& j) : journal_(j) {}
  void Update() override {
    // Spawns once only; otherwise the second frame would add another "late.Awake" and break the
    // exact comparison in the test.
    if (spawned_) return;
    spawned_ = true;
    GameObject::Create("late")->AddComponent<Recorder>(journal_, "late");
  }

 private:
  Journal& journal_;
  bool spawned_ = false;
};

TEST_F(Lifecycle, ObjectCreatedDuringAFrameStartsAndUpdatesFromTheNextFrame) {
  GameObject::Create("spawner")->AddComponent<Spawner>(j);
  Step();
  // The new object wakes inside the spawner's Update, but the frame already running neither starts
  // nor updates it.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                               "late.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredButLeavesTheParentAtOnce) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* a = GameObject::Create("a", parent->transform());
  GameObject* b = GameObject::Create("b", parent->transform());
  a->AddComponent<Recorder>(j, "a");
  // Weak references to the object and its component, taken before the destroy so that the test can
  // watch both expire.
  Ref<GameObject> refA(a);
  Ref<Recorder> refComp(a->GetComponent<Recorder>());
  Step();

  Object::Destroy(a);
  // No Step has run since Destroy, yet the parent already counts one child and b has moved from
  // index 1 to 0.
  EXPECT_EQ(parent->transform()->childCount(), 1);
  EXPECT_EQ(parent->transform()->GetChild(0), b->transform());
  EXPECT_TRUE(refA) << "still alive until the end of the frame";
  EXPECT_EQ(j.Count("a.OnDestroy"), 0);

  Step();
  EXPECT_FALSE(refA);
  // An expired reference yields null instead of a dangling pointer. The raw pointer a must not be
  // used from here on.
  EXPECT_EQ(refA.get(), nullptr);
  EXPECT_FALSE(refComp);
  EXPECT_EQ(j.Count("a.OnDestroy"), 1);
}

TEST_F(SceneTest, DestroyingAParentDestroysItsChildrenAndDelayedDestroyWaits) {
  GameObject* parent = GameObject::Create("parent");
  Ref<GameObject> child(GameObject::Create("child", parent->transform()));
  Ref<GameObject> later(GameObject::Create("later"));
  Object::Destroy(parent);
  // The delay has to be longer than the single Step below, which removes the parent and child but
  // must leave this object alive.
  Object::Destroy(later.get(), 0.5f);
  Step();
  EXPECT_FALSE(child);
  EXPECT_TRUE(later);
  // Together with the earlier Step, this carries the clock past the 0.5 second delay.
  RunFor(0.5);
  EXPECT_FALSE(later);
}

TEST_F(Lifecycle, DestroyingAComponentRemovesOnlyIt) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>(j, "a");
  // Passing a component rather than its GameObject limits the destroy to that component; the
  // object and its transform stay usable after the Step.
  Object::Destroy(go->GetComponent<Recorder>());
  Step();
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(go->transform(), nullptr);
  EXPECT_EQ(j.Count("a.OnDestroy"), 1);
}

// Four objects carry the tag and three must be skipped, each for its own reason: inactive itself,
// inactive through its parent, or waiting to be destroyed. No Step runs, so the doomed object has
// not yet reached the end of a frame.
TEST_F(SceneTest, FindWithTagSkipsInactiveAndDestroyedObjects) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->set_tag("enemy");
  hidden->SetActive(false);
  GameObject* holder = GameObject::Create("holder");
  holder->SetActive(false);
  GameObject* underHidden = GameObject::Create("underHidden", holder->transform());
  underHidden->set_tag("enemy");
  GameObject* doomed = GameObject::Create("doomed");
  doomed->set_tag("enemy");
  Object::Destroy(doomed);
  GameObject* visible = GameObject::Create("visible");
  visible->set_tag("enemy");

  EXPECT_EQ(GameObject::FindWithTag("enemy"), visible);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("enemy"), std::vector<GameObject*>{visible});
  visible->set_tag("friend");  // tags are mutable
  EXPECT_EQ(GameObject::FindWithTag("enemy"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("friend"), visible);
}

TEST_F(Lifecycle, ChildrenByIndexAndNameAndSiblingOrder) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  GameObject* deep = GameObject::Create("deep", b->transform());
  // Transform::Find takes a path relative to the transform it is called on, whereas
  // GameObject::Find below starts with the root's own name.
  EXPECT_EQ(root->transform()->Find("b/deep"), deep->transform());
  EXPECT_EQ(root->transform()->Find("missing"), nullptr);
  EXPECT_EQ(GameObject::Find("root/b/deep"), deep);
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  // Moving b to index 0 pushes a from 0 to 1.
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  deep->AddComponent<Recorder>(j, "d");
  EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
  deep->SetActive(false);
  // Inactive objects are left out of the search unless true is passed, as on the next line.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
}

class Marker : public Recorder {
 public:
  using Recorder::Recorder;
  // Opts out of Update and LateUpdate. The recorder's overrides still exist, so an entry from
  // either would show that this was ignored.
  bool takesUpdates() const override { return false; }
};

TEST_F(Lifecycle, AComponentWithoutUpdatesKeepsTheRestOfItsLifecycle) {
  GameObject* go = GameObject::Create("m");
  go->AddComponent<Marker>(j, "m");
  Step(2);
  go->SetActive(false);
  // Two frames ran, yet Start is the only per-frame callback recorded. OnDisable comes straight
  // from SetActive, without another Step.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"m.Awake", "m.OnEnable", "m.Start", "m.OnDisable"}));
}

class Thrower : public Component {
 public:
  void Update() override { throw std::runtime_error("boom"); }
};
class Counter : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

TEST_F(SceneTest, AnUpdateThatThrowsIsLoggedAndTheRestOfTheFrameRuns) {
  LogCapture log;
  GameObject::Create("bad")->AddComponent<Thrower>();
  auto* after = GameObject::Create("good")->AddComponent<Counter>();
  Step(3);
  // The thrower is created first, and its exception must not cost the counter any of the three
  // frames.
  EXPECT_EQ(after->updates, 3);
  // One error per frame: a component that throws stays enabled and is called again in the next
  // frame.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Update"));
}

TEST_F(SceneTest, WorldPoseFollowsTheParent) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_position({10, 0, 0});
  parent->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  parent->transform()->set_localScale({2, 2, 2});
  GameObject* child = GameObject::Create("child", parent->transform());
  child->transform()->set_localPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about y to (2, 0, 0),
  // then moved by the parent's (10, 0, 0), which gives x = 12 and z = 0.
  const Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Passing true keeps the world pose, so with no parent left the inherited scale of 2 has to move
  // into the child's localScale.
  child->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(child->transform()->position().x, 12, 1e-4);
  EXPECT_NEAR(child->transform()->localScale().x, 2, 1e-4);
}

}  // namespace
}  // namespace engine
