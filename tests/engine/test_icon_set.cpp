// The icon set: read from a tiny set written by the test (never the fetched cache), rasterised with SDL_image,
// drawn tinted through the software renderer, and the fallbacks when the set is not there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/icon_set.h"
#include "engine/render/surface_render_backend.h"
#include "support/write_file.h"

namespace engine {
namespace {

// Two icons on the usual 512 square: the left half, and a tall bar of its own 256-wide box; an alias; and an
// icon whose body is larger than any real one; and one painted with a gradient, which the rasteriser cannot be
// trusted with.
std::string FixtureSet() {
  // One byte over the limit is the smallest body that must be dropped. Spaces are valid inside a
  // JSON string, so the set still parses and this one icon is lost, not the whole file.
  const std::string huge(IconSet::kMaxBodyBytes + 1, ' ');
  return R"({"prefix": "test", "width": 512, "height": 512, "icons": {
    "left-half": {"body": "<path fill=\"currentColor\" d=\"M0 0h256v512H0z\"/>"},
    "narrow-box": {"body": "<path fill=\"currentColor\" d=\"M0 0h256v512H0z\"/>", "width": 256},
    "huge": {"body": ")" + huge + R"("},
    "gradient": {"body": "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#fff\"/></linearGradient></defs><path fill=\"url(#g)\" d=\"M1e30 1e30L-1e30 0z\"/>"}},
    "aliases": {"half": {"parent": "left-half"}, "lost": {"parent": "nothing"}}})";
}

// Writes a good set and one whose JSON breaks off inside an array, and names a third folder that
// is never made. The process id in the path keeps test processes running side by side out of each
// other's files.
class IconSetTest : public ::testing::Test {
 protected:
  IconSetTest() : root_(std::filesystem::temp_directory_path() / ("brawnel-icons-" + std::to_string(::getpid()))) {
    test_support::WriteFile(set() / "icons.json", FixtureSet());
    test_support::WriteFile(root_ / "broken" / "icons.json", R"({"icons": [)");
  }
  ~IconSetTest() override {
    // The directory is set for the whole process, so it goes back to the default before the folder
    // it may point to is deleted.
    IconSet::UseDirectory(DefaultIconDirectory());
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::filesystem::path set() const { return root_ / "set"; }
  std::filesystem::path missing() const { return root_ / "never-fetched"; }

  // Draws one command on a black 64 by 64 frame, so a pixel that is not black comes from that
  // command.
  PixelBuffer Render(const DrawCommand& command) {
    SurfaceRenderBackend backend(64, 64);
    DrawList list;
    list.clearColor = Color::black();
    list.Add(command);
    backend.Present(list);
    PixelBuffer frame;
    EXPECT_TRUE(backend.CaptureFrame(frame)) << backend.LastError();
    return frame;
  }

  std::filesystem::path root_;
};

DrawCommand IconAt(std::string_view icon, RectF rect, Color tint) {
  DrawCommand c;
  c.shape = DrawShape::Sprite;
  c.sprite = IconSpriteName(icon);
  c.rect = rect;
  c.color = tint;
  return c;
}

TEST(IconSprite, NamesCarryThePrefix) {
  EXPECT_EQ(IconSpriteName("crossed-swords"), "icon:crossed-swords");
  EXPECT_EQ(IconNameOf("icon:crossed-swords"), "crossed-swords");
  EXPECT_FALSE(IconNameOf("Arts/star1").has_value());
}

TEST(IconSprite, RasterSizesStepJustAboveTheDrawnSize) {
  // The drawn size is rounded up to the next step: 33 gives 48, while exactly 16 stays 16. Zero
  // still gets the smallest raster of 16, and 5000 stops at 1024, so a very large icon is drawn
  // from a raster smaller than itself.
  const std::map<float, int> cases = {{0, 16},   {10, 16},  {16, 16},  {16.5f, 24}, {30, 32},    {33, 48},
                                      {64, 64},  {65, 96},  {200, 256}, {300, 384}, {5000, 1024}};
  for (const auto& [drawn, size] : cases) EXPECT_EQ(IconRasterSize(drawn), size) << drawn;
}

TEST(IconSprite, CacheFolderComesFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    std::filesystem::path expected;
  };
  // The icon variable wins, then the cache variable, then HOME. A relative cache path is passed
  // over in favour of HOME, and when HOME is relative too the answer is an empty path.
  const Case cases[] = {
      {{{"BRAWNEL_ICON_DIR", "/icons"}, {"XDG_CACHE_HOME", "/xdg"}}, "/icons"},
      {{{"XDG_CACHE_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/brawnel/game-icons"},
      {{{"XDG_CACHE_HOME", "relative"}, {"HOME", "/home/p"}}, "/home/p/.cache/brawnel/game-icons"},
      {{{"HOME", "relative"}}, ""},
  };
  for (const Case& c : cases) {
    // Returns null for an unset name, as the system's getenv does. The text belongs to the case's
    // map, which outlives the call.
    const auto getenv = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DefaultIconDirectory(getenv), c.expected);
  }
}

TEST_F(IconSetTest, ReadsIconsAndAliasesAndDropsOversizedAndPaintServerBodies) {
  const IconSet icons(set());
  ASSERT_TRUE(icons.available()) << icons.problem();
  EXPECT_TRUE(icons.Has("left-half"));
  EXPECT_TRUE(icons.Has("half"));
  EXPECT_FALSE(icons.Has("lost"));
  EXPECT_FALSE(icons.Has("huge"));
  EXPECT_FALSE(icons.Has("gradient"));
  EXPECT_TRUE(icons.Rasterize("gradient", 24).empty());
  // Counts "left-half" and "narrow-box"; the alias "half" is found by Has but adds nothing to the
  // size.
  EXPECT_EQ(icons.size(), 2u);
  const std::string svg = icons.Svg("narrow-box").value();
  // A box 256 wide is centred in a square of 512, so its left edge starts at (256 - 512) / 2 =
  // -128.
  EXPECT_NE(svg.find("viewBox=\"-128 0 512 512\""), std::string::npos) << "a square box around it: " << svg;
  // The body is painted white in place of currentColor, so that a tint applied when drawing can
  // give the icon its colour.
  EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos) << svg;
  EXPECT_EQ(svg.find("currentColor"), std::string::npos) << svg;
}

TEST_F(IconSetTest, MissingOrBrokenSetsAreEmptyAndSayWhy) {
  const IconSet absent(missing());
  EXPECT_FALSE(absent.available());
  EXPECT_NE(absent.problem().find("never-fetched"), std::string::npos) << absent.problem();
  const IconSet broken(root_ / "broken");
  EXPECT_FALSE(broken.available());
  EXPECT_NE(broken.problem().find("not an icon set"), std::string::npos) << broken.problem();
  EXPECT_FALSE(broken.Svg("left-half").has_value());
}

TEST_F(IconSetTest, RasterisesWhiteShapesOnClearPixels) {
  const IconSet icons(set());
  const PixelBuffer image = icons.Rasterize("half", 32);
  ASSERT_EQ(image.width, 32);
  ASSERT_EQ(image.height, 32);
  // At 32 pixels the left half ends at x = 16. Columns 4 and 28 lie well away from that edge,
  // where smoothing could give a partly clear pixel.
  EXPECT_EQ(image.at(4, 16), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(image.at(28, 16).a, 0);
  EXPECT_TRUE(icons.Rasterize("unknown", 32).empty());
  // An icon narrower than tall comes out square, centred: clear on both sides of it.
  const PixelBuffer narrow = icons.Rasterize("narrow-box", 32);
  ASSERT_EQ(narrow.width, 32);
  ASSERT_EQ(narrow.height, 32);
  // The 256 wide box covers 16 of the 32 columns, from 8 up to 24, so 2 and 29 are clear and 16 is
  // filled.
  EXPECT_EQ(narrow.at(2, 16).a, 0);
  EXPECT_EQ(narrow.at(16, 16), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(narrow.at(29, 16).a, 0);
}

TEST_F(IconSetTest, DrawnIconsTakeTheCommandsTint) {
  IconSet::UseDirectory(set());
  const PixelBuffer frame = Render(IconAt("left-half", {0, 0, 48, 48}, Color::red()));
  // In a rect 48 wide the shape ends at x = 24: column 10 is tinted, and 40 is inside the rect but
  // shows the black behind the icon.
  EXPECT_EQ(frame.at(10, 24), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(frame.at(40, 24), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(frame.at(56, 24), (Rgba8{0, 0, 0, 255}));  // outside the rect
}

TEST_F(IconSetTest, WithoutTheSetAFigureDrawsItsFallbackShapeAndTheGameSaysSoOnce) {
  IconSet::UseDirectory(missing());
  const LogCapture log;
  DrawCommand figure = IconAt("left-half", {0, 0, 48, 48}, Color::red());
  figure.iconFallback = DrawShape::Rect;
  figure.fallbackRect = {20, 10, 10, 40};
  figure.fallbackColor = Color::green();
  // The fallback rectangle filled, and nothing else: no icon pixels, no badge.
  const PixelBuffer frame = Render(figure);
  int wrong = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const bool inShape = x >= 20 && x < 30 && y >= 10 && y < 50;
      // Adds up the wrong pixels, so a failure prints one line and not up to 4096.
      wrong += frame.at(x, y) != (inShape ? Rgba8{0, 255, 0, 255} : Rgba8{0, 0, 0, 255});
    }
  EXPECT_EQ(wrong, 0) << "pixels other than the green shape on black";
  // A plain icon sprite (a card's) gets the badge generated from its name, over its rect and only there.
  const PixelBuffer badge = Render(IconAt("left-half", {0, 0, 48, 48}, Color::white()));
  int inside = 0, outside = 0;
  for (int y = 0; y < badge.height; ++y)
    for (int x = 0; x < badge.width; ++x)
      if (badge.at(x, y) != Rgba8{0, 0, 0, 255}) (x < 48 && y < 48 ? inside : outside) += 1;
  // Half of the rect is 1152 pixels.
  EXPECT_GT(inside, 48 * 48 / 2) << "the badge covers most of its rect";
  EXPECT_EQ(outside, 0);
  // Both Render calls needed the missing set, each through a backend of its own, and still there
  // is one warning: the memory of having warned does not live in the backend.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Icon set not found")) << log.entries().front().message;
}

}  // namespace
}  // namespace engine
