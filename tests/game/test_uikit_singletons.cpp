// The singleton bases: the one header of a scene, found or made on first use, and the kept managers copied from
// their "Managers/" templates, which give none once destroyed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/uikit/header.h"
#include "game/uikit/singleton_mono.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using wjq::UI::Header;

using SingletonTest = engine::testing::SceneTest;

// A component added to an active object wakes inside AddComponent, so the second header has
// already marked its object for destruction before any frame runs. Step() then carries the
// destruction out, and the first header must still be the instance.
TEST_F(SingletonTest, ASecondHeaderInASceneRemovesItsOwnObjectWhenItWakes) {
  EXPECT_TRUE(Header::IsNull());
  GameObject* first = GameObject::Create("Top bar");
  Header* header = first->AddComponent<Header>();
  EXPECT_FALSE(Header::IsNull());
  GameObject* second = GameObject::Create("Another top bar");
  second->AddComponent<Header>();
  EXPECT_TRUE(second->destroying());
  Step();
  EXPECT_TRUE(first->alive());
  EXPECT_EQ(Header::Instance(), header);
}

TEST_F(SingletonTest, TheHeaderIsFoundAmongTheActiveObjectsOrMadeUnderItsTypeName) {
  GameObject* resting = GameObject::Create("Resting bar");
  // Switched off before the component goes on, so that adding it does not wake the header.
  resting->SetActive(false);
  resting->AddComponent<Header>();  // never woken, so not the instance
  GameObject* shown = GameObject::Create("Shown bar");
  // Built switched off as well, but SetActive(true) below wakes this one. Of the two headers in
  // the scene only it has been awake, and Instance() must return it.
  shown->SetActive(false);
  Header* found = shown->AddComponent<Header>();
  shown->SetActive(true);
  EXPECT_EQ(Header::Instance(), found);

  // Once this object is gone the only header left is the resting one. Instance() must pass it over
  // and make a new object, named after the type.
  engine::Object::Destroy(shown);
  Step();
  EXPECT_TRUE(Header::IsNull()) << "the instance went with its object";
  Header* made = Header::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->gameObject(), resting) << "an inactive header is not found";
  EXPECT_EQ(made->gameObject()->name(), "Header");
  EXPECT_EQ(Header::Instance(), made);
}

TEST_F(SingletonTest, TheHeaderFindsNoInternetWhenNoInterfaceButLoopbackIsUp) {
  using engine::NetworkInterface;
  Header* header = Header::Instance();
  // The two flags of an interface are "up" and "loopback". Replacing the function keeps the result
  // independent of the machine's own network. Despite its name, checkInternet() gives true when
  // there is no connection: lo up and eth0 down gives true, lo and wlan0 both up gives false.
  header->interfaces = [] { return std::vector<NetworkInterface>{{"lo", true, true}, {"eth0", false, false}}; };
  EXPECT_TRUE(header->checkInternet());
  header->interfaces = [] { return std::vector<NetworkInterface>{{"lo", true, true}, {"wlan0", true, false}}; };
  EXPECT_FALSE(header->checkInternet());
}

// Kept managers of the tests, each with its own instance.
class NoTemplateManager : public SingletonMonoDontDestroy<NoTemplateManager> {};
// Its instance is destroyed in a test below, after which the type gives none for good, so no other
// test may need an instance of it.
class TemplateManager : public SingletonMonoDontDestroy<TemplateManager> {};
class SceneManagerOfTest : public SingletonMonoDontDestroy<SceneManagerOfTest> {};

// Copies made of a template, by the templates below.
int copies = 0;

TEST_F(SingletonTest, AKeptManagerWithoutObjectOrTemplateIsNone) {
  EXPECT_EQ(NoTemplateManager::Instance(), nullptr);
  GameObject* placed = GameObject::Create("Placed");
  auto* manager = placed->AddComponent<NoTemplateManager>();
  EXPECT_EQ(NoTemplateManager::Instance(), manager) << "found once there is one";
}

TEST_F(SingletonTest, AKeptManagerIsCopiedFromItsTemplateSurvivesSceneLoadsAndEndsForGoodWhenDestroyed) {
  // The counter is shared by the tests, so each one that reads it starts it at 0.
  copies = 0;
  // The path ends in the type's own name, which is how the template belongs to TemplateManager.
  // Registering copies nothing; the count rises only when the manager is first asked for.
  engine::Prefabs::Register("Managers/TemplateManager", [](GameObject& root) {
    ++copies;
    root.AddComponent<TemplateManager>();
  });
  engine::SceneManager::RegisterScene("Singleton Test Next", [](engine::Scene&) {});

  TemplateManager* manager = TemplateManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject()->name(), "(singleton) TemplateManager");
  EXPECT_EQ(TemplateManager::Instance(), manager);
  EXPECT_EQ(copies, 1);

  engine::SceneManager::LoadScene("Singleton Test Next");
  Step();
  // An ASSERT, because without a real change of scene the survival checked next would prove
  // nothing.
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Singleton Test Next");
  EXPECT_TRUE(manager->alive()) << "kept across the load";
  EXPECT_EQ(TemplateManager::Instance(), manager);

  engine::Object::Destroy(manager->gameObject());
  Step();
  // Both ways to an instance are open again here, a live component and a registered template. The
  // answer is still null, and the count stays at 1.
  GameObject::Create("Placed later")->AddComponent<TemplateManager>();
  EXPECT_EQ(TemplateManager::Instance(), nullptr) << "none for good, even with a template and one in the scene";
  EXPECT_EQ(copies, 1);
}

TEST_F(SingletonTest, AKeptManagerFoundInTheSceneIsNotCopiedNorKept) {
  copies = 0;
  // The template is there to be copied, so a count of 0 at the end shows that the one in the scene
  // goes first.
  engine::Prefabs::Register("Managers/SceneManagerOfTest", [](GameObject& root) {
    ++copies;
    root.AddComponent<SceneManagerOfTest>();
  });
  GameObject* placed = GameObject::Create("Placed");
  placed->AddComponent<SceneManagerOfTest>();
  auto* second = GameObject::Create("Placed too")->AddComponent<SceneManagerOfTest>();
  SceneManagerOfTest* manager = SceneManagerOfTest::Instance();
  EXPECT_EQ(manager, placed->GetComponent<SceneManagerOfTest>()) << "the first of two";
  EXPECT_NE(manager, second);
  EXPECT_EQ(copies, 0);
  // Still in the active scene: a manager that was found is not moved out to outlive scene loads,
  // as a copied one is.
  EXPECT_EQ(manager->gameObject()->scene(), &engine::SceneManager::GetActiveScene());
  EXPECT_TRUE(manager->GetClassName().empty());
}

TEST(TypeName, IsTheTypesOwnNameWithoutNamespaces) {
  EXPECT_EQ(TypeName(typeid(Header)), "Header");
  EXPECT_EQ(TypeName(typeid(TemplateManager)), "TemplateManager");
  // Only the namespaces of the outer type go; those inside the template argument stay. Cutting at
  // the last "::" of the whole name would leave "Header>".
  EXPECT_EQ(TypeName(typeid(SingletonMono<Header>)), "SingletonMono<game::wjq::UI::Header>");
}

}  // namespace
}  // namespace game
