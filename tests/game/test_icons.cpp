// The game's icons: the lookups from the tables' "icon" column, and units on the map as icon figures tinted by
// side with a shadow, drawn from a one-icon set written by the test (never the fetched cache) or, without a set,
// as their plain shapes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/icon_set.h"
#include "engine/core/scene.h"
#include "engine/render/surface_render_backend.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"
#include "game/battle/units/unit_look.h"
#include "game/data/icons.h"
#include "game/scenes/prefabs.h"
#include "game/scenes/startup_scenes.h"
#include "support/saved_config.h"
#include "support/scene_fixture.h"
#include "support/write_file.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::WorldVisual;

// Checks icons from the table lookup to the drawn pixel. The lookup tests replace the config
// tables with small ones, where an empty icon makes a row without the column, and compare the
// sprite names returned. The figure tests create units from the prefab and look at their
// components, at the camera's draw list and at a rendered frame. The directory in use by IconSet
// is shared by the whole process: a test points it at its own folder and the fixture's destructor
// sets it back to the default.
DictionaryTable Rows(std::vector<std::pair<std::string, std::string>> icons) {
  std::vector<std::pair<std::string, DictionaryTable::Cells>> rows;
  for (auto& [key, icon] : icons)
    rows.emplace_back(key, icon.empty() ? DictionaryTable::Cells{} : DictionaryTable::Cells{{"icon", icon}});
  return DictionaryTable(std::move(rows));
}

TEST(Icons, LookupsReadTheIconColumnOfTheRowThatShowsIt) {
  // The tables are static members of GameManager, so they are changed through this helper and not
  // assigned directly.
  testing::SavedConfig tables;
  // The ids end in a grade, and the id ending in 0 stands for the family: 10011 belongs to 10010.
  // Here 10010 has an icon for its grades, while 10020 has none and 10022 brings its own.
  tables.Set(&GameManager::skillsList, Rows({{"10010", "fire-dash"}, {"10011", ""}, {"10020", ""}, {"10022", "ice-spear"}}));
  // Buffs follow the same numbering, but 70022 has no family row at all and must manage with its
  // own icon.
  tables.Set(&GameManager::buffsList, Rows({{"30250", "sharp-axe"}, {"70010", "brain"}, {"70011", ""}, {"70022", "eye"}}));
  tables.Set(&GameManager::npcList, Rows({{"201", "goblin-head"}, {"202", ""}}));
  tables.Set(&GameManager::kizunaList, Rows({{"fire", "fire"}, {"frost", ""}}));
  // The first row holds the column names. A hero leads to a unit id and from there to the unit's
  // icon, so knight goes through 201 to goblin-head, while "x" cannot be read as an id.
  tables.Set(&GameManager::talentList, ListTable({{"hero", "id"}, {"knight", "201"}, {"ranger", "x"}}));
  const std::string missing = IconSprite(kMissingIcon);
  // The lookups run while this array is filled, so the tables must be set above it.
  const struct {
    std::string what, sprite, expected;
  } cases[] = {
      {"a card of grade 1 shows its family's icon", CardIconSprite(10011), "icon:fire-dash"},
      {"a buff card likewise", CardIconSprite(30252), "icon:sharp-axe"},
      {"a family without an icon, its card's own", CardIconSprite(10022), "icon:ice-spear"},
      {"a card without any", CardIconSprite(10021), missing},
      {"a card no table holds", CardIconSprite(99990), missing},
      {"a talent, its own", BuffIconSprite(70010), "icon:brain"},
      {"a buff without its own, its family's", BuffIconSprite(70011), "icon:brain"},
      {"a buff of its own", BuffIconSprite(70022), "icon:eye"},
      {"a unit", UnitIconSprite(201), "icon:goblin-head"},
      {"a unit without an icon", UnitIconSprite(202), missing},
      {"a hero, its unit's", HeroIconSprite("knight"), "icon:goblin-head"},
      {"a hero whose unit id is no number", HeroIconSprite("ranger"), missing},
      {"a hero no table holds", HeroIconSprite("nobody"), missing},
      {"a bond", KizunaIconSprite("fire"), "icon:fire"},
      {"a bond without an icon", KizunaIconSprite("frost"), missing},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sprite, c.expected) << c.what;
}

TEST(Icons, DamageTypesHaveTheirOwnColours) {
  const char* types[] = {"AD", "AP", "FireDamage", "FrostDamage", "LightningDamage", "ElementDamage", "ChaosDamage"};
  const Color neutral = DamageTypeColor("");
  for (const char* a : types) {
    EXPECT_NE(DamageTypeColor(a), neutral) << a;
    for (const char* b : types) {
      // Compared as text, since comparing two const char* would compare addresses. Each pair is
      // met twice, once in either order, which does no harm.
      if (std::string_view(a) != b) {
        EXPECT_NE(DamageTypeColor(a), DamageTypeColor(b)) << a << " and " << b;
      }
    }
  }
  const Color fire = DamageTypeColor("FireDamage");
  EXPECT_GT(fire.r, fire.b) << "fire is warm";
  const Color frost = DamageTypeColor("FrostDamage");
  EXPECT_GT(frost.b, frost.r) << "frost is cold";
}

using IconCreditsTest = engine::testing::SceneTest;

TEST_F(IconCreditsTest, TheMainScreenCreditsTheIconsAuthorsAndLicence) {
  // Starts from an empty registry and registers just the one scene the test loads.
  engine::SceneManager::ClearRegistry();
  RegisterMainScreenScene();
  engine::SceneManager::LoadScene(kMainScreenScene);
  // A frame is run before the credits are looked up, so that the loaded scene is in place.
  Step();
  const GameObject* credits = GameObject::Find("Canvas/Credits");
  ASSERT_NE(credits, nullptr);
  const std::string& line = credits->GetComponent<engine::Text>()->text();
  EXPECT_EQ(line, kIconCredits);
  // Tested apart from kIconCredits, so that editing the constant cannot silently drop the licence.
  EXPECT_NE(line.find("CC BY 3.0"), std::string::npos);
  // The registry outlives the test, so it is emptied again for those that follow.
  engine::SceneManager::ClearRegistry();
}

// A unit on the map seen by a camera 6 units behind it at its chest's height.
class UnitFigureTest : public engine::testing::SceneTest {
 protected:
  // A small frame is enough, since the tests sample one point and compare pixel counts.
  static constexpr int kWidth = 160, kHeight = 120;

  // The process id in the folder name keeps test programs running at the same time out of each
  // other's files.
  UnitFigureTest() : root_(std::filesystem::temp_directory_path() / ("brawnel-figures-" + std::to_string(::getpid()))) {
    // The single icon fills its whole 512 by 512 square, so any point inside the figure shows the
    // plain tint, with no gaps to avoid.
    test_support::WriteFile(root_ / "set" / "icons.json",
                            R"({"width": 512, "height": 512, "icons": {"ogre": {"body":
                               "<path fill=\"currentColor\" d=\"M0 0h512v512H0z\"/>"}}})");
  }
  ~UnitFigureTest() override {
    engine::IconSet::UseDirectory(engine::DefaultIconDirectory());
    // With an error code remove_all reports a failure without throwing, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  void SetUp() override {
    SceneTest::SetUp();
    // Unit dereferences the result of Prefabs::Find unchecked, so the prefabs must be registered
    // before the first unit is made.
    RegisterPrefabs();
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->set_position({0, 1, -6});
    camera_ = eye->AddComponent<engine::Camera>();
    // Black stays out of the way when pixels of the tint and of the plain shape are counted.
    camera_->backgroundColor = Color::black();
  }

  GameObject* Unit(const char* tag, std::string_view type, std::string_view icon) {
    GameObject* unit = engine::Instantiate(*engine::Prefabs::Find("Prefabs/Npc"));
    // The tag comes before ShowUnitKind, because the tint depends on the side and is chosen in
    // that call.
    unit->set_tag(tag);
    ShowUnitKind(*unit, type, icon);
    return unit;
  }

  // Collects the draw commands without rasterising them, for checks on order and transparency that
  // pixels alone would not show.
  engine::DrawList Frame() {
    engine::DrawList list;
    camera_->Draw(list, {kWidth, kHeight});
    return list;
  }

  // Draws the same commands into memory and returns the pixels, with no window needed.
  engine::PixelBuffer Render() {
    engine::SurfaceRenderBackend backend(kWidth, kHeight);
    backend.Present(Frame());
    engine::PixelBuffer frame;
    EXPECT_TRUE(backend.CaptureFrame(frame)) << backend.LastError();
    return frame;
  }

  // The pixel of the screen point in front of the camera at world height `y` over the unit's foot.
  engine::Rgba8 At(const engine::PixelBuffer& frame, float y) const {
    // value() throws if the point has no place on the screen, so a wrongly placed camera ends the
    // test instead of reading a stray pixel.
    const auto screen = camera_->WorldToScreenPoint({0, y, 0}, {kWidth, kHeight}).value();
    return frame.at(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }

  std::filesystem::path root_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(UnitFigureTest, AUnitStandsAsItsIconTintedBySideWithItsKindsShapeBehind) {
  GameObject* enemy = Unit("enemy", "boss", "ogre");
  const auto* body = enemy->GetComponent<WorldVisual>();
  EXPECT_EQ(body->shape, WorldVisual::Shape::Sprite);
  EXPECT_EQ(body->sprite, "icon:ogre");
  EXPECT_EQ(body->size.x, body->size.y) << "icons are square";
  // The shape of the kind is kept beside the icon, to be drawn when the set does not supply it.
  EXPECT_EQ(body->iconFallback, WorldVisual::Shape::Box);
  EXPECT_GT(body->color.r, body->color.b) << "enemies are tinted red";
  const Color friendTint = Unit("friend", "boss", "ogre")->GetComponent<WorldVisual>()->color;
  EXPECT_GT(friendTint.b, friendTint.r) << "friends are tinted blue";
  // Same kind and icon as the first unit, so the comparison with the triggerElf below differs only
  // in kind.
  const engine::Vector2 bigger = Unit("enemy", "boss", "ogre")->GetComponent<WorldVisual>()->size;
  EXPECT_GT(bigger.x, Unit("enemy", "triggerElf", "ogre")->GetComponent<WorldVisual>()->size.x) << "sized by kind";

  const engine::Transform* shadow = enemy->transform()->Find("Shadow");
  ASSERT_NE(shadow, nullptr);
  const auto* disc = shadow->gameObject()->GetComponent<WorldVisual>();
  EXPECT_EQ(disc->shape, WorldVisual::Shape::Disc);
  EXPECT_GT(disc->size.x, disc->size.y) << "a flat shadow";

  // A row without an icon keeps the plain shape of its kind.
  const auto* plain = Unit("enemy", "boss", "")->GetComponent<WorldVisual>();
  EXPECT_EQ(plain->shape, WorldVisual::Shape::Box);
  EXPECT_TRUE(plain->sprite.empty());
}

TEST_F(UnitFigureTest, TheMapDrawsTheIconWithTheSetAndThePlainShapeWithoutIt) {
  GameObject* unit = Unit("enemy", "monster", "ogre");
  const Color tint = unit->GetComponent<WorldVisual>()->color;
  const Color shape = unit->GetComponent<WorldVisual>()->fallbackColor;
  // Converts a colour to the bytes expected in the frame, rounding each channel: 0.5 * 255 = 127.5
  // becomes 128. Alpha is 255, as the frame is opaque.
  const auto bytes = [](Color c) {
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return engine::Rgba8{byte(c.r), byte(c.g), byte(c.b), 255};
  };

  // Counts exact matches only, so pixels blended at an edge belong to neither colour.
  const auto count = [](const engine::PixelBuffer& frame, engine::Rgba8 colour) {
    return std::count(frame.pixels.begin(), frame.pixels.end(), colour);
  };

  // The set is chosen before rendering; the unit itself stays the same for both frames.
  engine::IconSet::UseDirectory(root_ / "set");
  const engine::PixelBuffer withIcons = Render();
  EXPECT_EQ(At(withIcons, 0.6f), bytes(tint)) << "the icon, tinted";
  const auto iconPixels = count(withIcons, bytes(tint));
  EXPECT_EQ(count(withIcons, bytes(shape)), 0) << "no plain shape behind the icon";
  const engine::DrawList list = Frame();
  // The flat shadow disc reaches the draw list as a polygon and the icon as a sprite, which is how
  // the two are told apart.
  const auto shadow = std::find_if(list.commands.begin(), list.commands.end(),
                                   [](const engine::DrawCommand& c) { return c.shape == engine::DrawShape::Polygon; });
  const auto figure = std::find_if(list.commands.begin(), list.commands.end(),
                                   [](const engine::DrawCommand& c) { return c.shape == engine::DrawShape::Sprite; });
  ASSERT_NE(shadow, list.commands.end()) << "the shadow lies on the floor";
  ASSERT_NE(figure, list.commands.end());
  // Commands are painted in list order, so the earlier one lies underneath.
  EXPECT_LT(shadow, figure) << "under the figure";
  EXPECT_LT(shadow->color.a, 1) << "a shadow darkens what it covers";

  // This folder is never created, so the set has no icons and the same unit falls back to its
  // plain shape.
  engine::IconSet::UseDirectory(root_ / "never-fetched");
  const engine::PixelBuffer without = Render();
  EXPECT_EQ(At(without, 0.6f), bytes(shape)) << "the kind's plain shape";
  const auto shapePixels = count(without, bytes(shape));
  EXPECT_EQ(count(without, bytes(tint)), 0) << "no icon pixels";
  // The icon fills its square completely, so a smaller count means that the plain shape covers
  // less than that square.
  EXPECT_LT(shapePixels, iconPixels) << "the kind's own size, within the icon's square";
}

}  // namespace
}  // namespace game
