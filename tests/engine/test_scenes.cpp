// Scene loading: replacement, background loads with held activation, objects kept across loads, templates.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::SceneTest;

// Runs scene loads, background loads and template instantiation frame by frame and checks what was
// alive and in which order lifecycle calls came. Noter components append to this one shared
// journal, and the registered builder functions create the objects that carry them. A test
// requests a load, steps frames, and then reads the journal, the active scene or GameObject::Find.
// The journal lives as long as the process, so it has to be emptied before a test relies on its
// contents.
std::vector<std::string> journal;

// Takes its id from the constructor and not from the object's name, so entries can be told apart
// whatever the objects are called.
class Noter : public Component {
 public:
  explicit Noter(std::string id) : id_(std::move(id)) {}
  void Awake() override { journal.push_back(id_ + ".Awake"); }
  void Start() override { journal.push_back(id_ + ".Start"); }
  void OnDestroy() override { journal.push_back(id_ + ".OnDestroy"); }

 private:
  std::string id_;
};

class SceneLoading : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    journal.clear();
    // Registrations are static and would carry over from an earlier test, so each test of this
    // fixture starts from an empty registry.
    SceneManager::ClearRegistry();
    SceneManager::RegisterScene("First", [](Scene&) {
      GameObject::Create("first")->AddComponent<Noter>("first");
    });
    // Two objects are needed to tell "all Awakes, then all Starts" from "Awake and Start object by
    // object".
    SceneManager::RegisterScene("Second", [](Scene&) {
      GameObject::Create("x")->AddComponent<Noter>("x");
      GameObject::Create("y")->AddComponent<Noter>("y");
    });
  }
  void TearDown() override {
    SceneTest::TearDown();
    SceneManager::ClearRegistry();
  }
};

TEST_F(SceneLoading, LoadReplacesTheSceneAndAllAwakesRunBeforeAnyStart) {
  SceneManager::LoadScene("First");
  // One step for the load with its Awake and one for Start, so first.Start is not still to come
  // when the journal is cleared below.
  Step(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  journal.clear();
  SceneManager::LoadScene("Second");
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  // The old scene is destroyed before the new objects wake, and their Start waits for the next
  // frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"first.OnDestroy", "x.Awake", "y.Awake"}));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"first.OnDestroy", "x.Awake", "y.Awake", "x.Start", "y.Start"}));
  EXPECT_EQ(GameObject::Find("first"), nullptr);
}

TEST_F(SceneLoading, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  SceneManager::LoadScene("First");
  Step();
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  // Has to be set before the first Step, or the load could activate as soon as it is ready.
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  // However many frames pass, held progress stops at 0.9; the last tenth stands for the
  // activation.
  Step(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_NE(GameObject::Find("first"), nullptr);
  EXPECT_EQ(GameObject::Find("x"), nullptr) << "the held scene's objects are not live yet";
  EXPECT_TRUE(std::find(journal.begin(), journal.end(), "x.Awake") == journal.end());

  op->allowSceneActivation = true;
  Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_NE(GameObject::Find("x"), nullptr);
}

TEST_F(SceneLoading, ASlowBackgroundLoadRisesToNinetyPercentOverItsTime) {
  SceneManager::SetBackgroundLoadSeconds(0.5f);
  auto op = SceneManager::LoadSceneAsync("Second");
  // Progress is still 0 after this first frame, so the half second is counted from here.
  Step();
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  RunFor(0.25);
  // Half of the load time has gone: 0.25 / 0.5 = 0.5 of the way to the 0.9 ceiling gives 0.45.
  EXPECT_NEAR(op->progress(), 0.45f, 1e-5);
  EXPECT_FALSE(op->isDone());
  RunFor(0.25);
  EXPECT_TRUE(op->isDone()) << "activation was allowed all along";
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
}

TEST_F(SceneLoading, ObjectsMarkedToSurviveLoadsAreKept) {
  SceneManager::LoadScene("First");
  Step();
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* keptChild = GameObject::Create("keptChild", keeper->transform());
  // Marks the parent alone; the child has to survive through it.
  DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
  Ref<GameObject> first(GameObject::Find("first"));
  SceneManager::LoadScene("Second");
  Step();
  EXPECT_FALSE(first);
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  EXPECT_EQ(keeper->transform()->GetChild(0), keptChild->transform());
  // A second load shows that the mark is not used up by the first.
  SceneManager::LoadScene("First");
  Step();
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
}

TEST_F(SceneLoading, UnknownScenesAreLoggedAndChangeNothing) {
  LogCapture log;
  SceneManager::LoadScene("First");
  Step();
  SceneManager::LoadScene("Nowhere");
  // The background form answers null for an unknown name, so a caller has to check the result
  // before using it.
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

// op is taken by value, so the coroutine frame shares ownership of the operation for as long as it
// waits.
Routine AwaitLoad(std::shared_ptr<AsyncOperation> op, bool& resumed) {
  co_await WaitFor(op);
  resumed = true;
}

TEST_F(SceneLoading, ARoutineCanWaitForABackgroundLoad) {
  GameObject* keeper = GameObject::Create("loader");
  // Destroying an owner stops its routines, so the owner has to outlive the scene change for the
  // wait to finish.
  DontDestroyOnLoad(keeper);
  auto* host = keeper->AddComponent<Noter>("loader");
  bool resumed = false;
  auto op = SceneManager::LoadSceneAsync("Second");
  host->StartCoroutine(AwaitLoad(op, resumed));
  Step(3);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(resumed);
}

TEST_F(SceneTest, TemplatesAreBuiltBeforeTheirLifecycleStarts) {
  // The plain SceneTest fixture is used here, so the journal is emptied by hand.
  journal.clear();
  Prefabs::Register("Prefabs/Thing", [](GameObject& root) {
    root.AddComponent<Noter>("root");
    GameObject::Create("part", root.transform())->AddComponent<Noter>("part");
    // Last act of the builder: if AddComponent woke the Noters at once, their Awake entries would
    // stand before this one.
    journal.push_back("built");
  });
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_position({1, 2, 3});
  GameObject* copy = Instantiate("Prefabs/Thing", parent->transform());
  ASSERT_NE(copy, nullptr);
  // The name is the last part of the template path.
  EXPECT_EQ(copy->name(), "Thing");
  EXPECT_EQ(journal, (std::vector<std::string>{"built", "root.Awake", "part.Awake"}));
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  // The template sets no position, so the copy sits at local zero and takes the parent's world
  // position.
  EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, 3}));
  GameObject* placed = Instantiate(*Prefabs::Find("Prefabs/Thing"), {5, 0, 0}, Quaternion::identity());
  EXPECT_EQ(placed->transform()->position(), (Vector3{5, 0, 0}));
  // Nothing else creates this local type, so the cast below succeeds just when RegisterWith
  // supplied the root's transform.
  struct MarkedTransform : Transform {};
  Prefabs::RegisterWith<MarkedTransform>("Prefabs/Marked", [](GameObject&) {});
  EXPECT_NE(dynamic_cast<MarkedTransform*>(Instantiate("Prefabs/Marked")->transform()), nullptr)
      << "a template can give its root a transform subclass";
  LogCapture log;
  EXPECT_EQ(Instantiate("Prefabs/Missing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Prefabs/Missing"));
  Prefabs::ClearRegistry();
}

}  // namespace
}  // namespace engine
