// The start-up road: splash, loading scene (shop hidden, "mode" forgotten, the held background load and its
// percentage display), localised texts and their live language switch.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/numbers.h"
#include "engine/io/prefs.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/initialize.h"
#include "game/data/language.h"
#include "game/run/shop_config.h"
#include "game/scenes/startup_scenes.h"
#include "game/scenes/ui_factory.h"
#include "game/sdk/z_splash_screen.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SceneManager;

// Steps the start-up scenes and the localised texts through simulated frames of 1/64 s and checks
// what is shown and stored at given frames. A test first sets preferences and the length of the
// background load, then loads a scene and steps once so that its objects exist. The scene
// registry, the preferences and GameManager's config outlive a single scene, so the fixtures clear
// or restore them around each test. The splash tests build on the same set-up with timings as
// parameters, while the language tests use a small table of their own.
class StartupTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SceneManager::ClearRegistry();
    RegisterStartupScenes();
    // A scene with a single marker takes the main screen's place, which is enough to tell that the
    // load has arrived.
    SceneManager::RegisterScene(kMainScreenScene, [](engine::Scene&) { GameObject::Create("MainScreenMarker"); });
    PlayerPrefs::DeleteAll();
  }
  void TearDown() override {
    SceneTest::TearDown();
    SceneManager::ClearRegistry();
    PlayerPrefs::DeleteAll();
  }
  static bool OnMainScreen() { return SceneManager::GetActiveScene().name() == kMainScreenScene; }
  static std::string PercentageText() {
    GameObject* go = GameObject::Find("Percentage");
    // Empty when the object is gone, as once another scene has replaced the loading scene.
    return go ? go->GetComponent<engine::Text>()->text() : "";
  }
};

TEST_F(StartupTest, LoadingSceneHidesTheShopForgetsTheModeAndHoldsTheDisplayBelow98Percent) {
  PlayerPrefs::SetString("mode", "fast");
  SceneManager::SetBackgroundLoadSeconds(0.5f);
  SceneManager::LoadScene(kLoadingScene);
  Step();
  GameObject* shopObject = GameObject::FindWithTag("shopConfig");
  ASSERT_NE(shopObject, nullptr);
  auto* shop = shopObject->GetComponent<ShopConfig>();
  engine::Ref<GameObject> panel = shop->shop;

  // 0.5 s of waiting: 32 frames of 1/64 s. The shop is hidden and "mode" deleted in the frame the wait ends.
  Step(31);
  // The first Step began the wait, so 31/64 s have passed since then; the next frame makes it
  // 32/64 = 0.5 s.
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(PlayerPrefs::HasKey("mode"));
  Step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(shop->startGame->activeSelf());
  EXPECT_FALSE(PlayerPrefs::HasKey("mode"));
  EXPECT_FALSE(engine::Runtime::Get().loadInProgress()) << "the load starts one frame later";
  Step();
  EXPECT_TRUE(engine::Runtime::Get().loadInProgress());

  std::vector<std::string> shown;
  // The limit of 200 frames is a little over 3 s, well beyond the 0.5 s load, and keeps a load
  // that never ends from hanging the test.
  for (int frame = 0; frame < 200 && !OnMainScreen(); ++frame) {
    // Read before the step, so the first entry belongs to the frame in which the load began and
    // none is read on the main screen.
    shown.push_back(PercentageText());
    Step();
  }
  ASSERT_TRUE(OnMainScreen());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "80%") << "the load phase starts at 80 %";
  float highest = 0;
  // The last character, the percent sign, is cut off before parsing: "98%" gives 98.
  for (const std::string& s : shown) highest = std::max(highest, engine::numbers::ParseFloat(s.substr(0, s.size() - 1)));
  // The limit fits a load phase that covers the last fifth of the bar: 0.8 + 0.2 × 0.9 = 0.98.
  EXPECT_LE(highest, 98) << "progress is held at 0.9 until activation";
  EXPECT_GE(highest, 97) << "the display rose with the load";
  EXPECT_EQ(GameObject::FindWithTag("shopConfig"), shopObject) << "the shop object survives the load";
  EXPECT_NE(GameObject::Find("MainScreenMarker"), nullptr);
}

TEST_F(StartupTest, PercentageShowsTheFractionRoundedToTwoDecimalsAndTheBarUnrounded) {
  SceneManager::LoadScene(kLoadingScene);
  Step();
  auto* init = GameObject::Find("Initialize")->GetComponent<Initialize>();
  struct Case {
    float fraction;
    const char* text;
  };
  // 0.58f lies just below 0.58, so cutting off instead of rounding would show 57%. 0.125 is an
  // exact tie at 12.5 and goes to the even 12, not up to 13.
  for (const Case& c : {Case{0.8f, "80%"}, Case{0.58f, "58%"}, Case{0.984f, "98%"}, Case{0.995f, "100%"},
                        Case{0.125f, "12%"}, Case{1.0f, "100%"}}) {
    init->SetLoadingPercentage(c.fraction);
    EXPECT_EQ(PercentageText(), c.text) << c.fraction;
    // The bar gets the fraction as passed in: 0.125 stays 0.125 although the text says 12%.
    EXPECT_FLOAT_EQ(init->percentageImageFill->fillAmount, c.fraction);
  }
}

TEST_F(StartupTest, MasterVolumeComesFromTheStoredVolumeWhichDefaultsToOne) {
  SceneManager::LoadScene(kLoadingScene);
  Step(2);
  // The fallback of -1 tells a stored 1 from a missing key, so this also proves that the default
  // is written back.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Volume", -1), 1.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);

  // Starts the runtime afresh for a second start; the volume is stored before the load so that the
  // loading scene finds it.
  engine::Runtime::Reset();
  PlayerPrefs::SetFloat("Volume", 0.3f);
  SceneManager::LoadScene(kLoadingScene);
  Step(2);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

// The takeover is due at the later of the two times: shown for 2 s with a 0.5 s load gives 2, with
// a 3 s load it gives 3.
struct SplashCase {
  float loadingTime;
  float loadSeconds;
  double expectedTakeover;  // seconds
};

class SplashTest : public StartupTest, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashTest, NextSceneTakesOverOnceLoadedAndShownLongEnough) {
  SceneManager::RegisterScene("SplashUnderTest", [](engine::Scene&) {
    // The fields are filled while the scene is being built, before the splash runs its first frame
    // and needs them.
    auto* splash = GameObject::Create("Splash")->AddComponent<ZSplashScreen>();
    splash->startSceneName = kMainScreenScene;
    splash->loadingTime = GetParam().loadingTime;
  });
  SceneManager::SetBackgroundLoadSeconds(GetParam().loadSeconds);
  SceneManager::LoadScene("SplashUnderTest");
  Step();
  // Measured after the first Step, when the splash is already up.
  const double start = engine::Time::unscaledTimeAsDouble();
  while (!OnMainScreen() && engine::Time::unscaledTimeAsDouble() - start < 10) Step();
  ASSERT_TRUE(OnMainScreen());
  // A tolerance of three and a half frames, about 0.055 s, covers the frames spent on starting and
  // activating the load.
  EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - start, GetParam().expectedTakeover, 3.5 / 64);
}

INSTANTIATE_TEST_SUITE_P(Timings, SplashTest,
                         ::testing::Values(SplashCase{2, 0.5f, 2.0}, SplashCase{2, 3, 3.0}, SplashCase{0, 0, 0.0}));

// Swaps the shared config's table and language for known ones and puts both back, so that other
// tests in the same program are not affected.
class LanguageTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    GameManager& config = GameManager::config();
    savedTable_ = config.languageList;
    savedLanguage_ = config.language;
    // The first row names the languages and the first column holds the ID, so a text is found by
    // row ID and column name. Row 7 is the only one; another ID stands for a missing row.
    config.languageList = MyReadCSV::LoadListListFromText(
        R"([["ID","chinese","english","japanese","german","korea","traditional_chinese","russian","spanish",
             "portuguese","french","polish","turkish","thai","italian"],
            ["7","金币不足","Not enough gold","ゴールド不足","Nicht genug Gold","골드 부족","金幣不足","Мало золота",
             "Oro insuficiente","Ouro insuficiente","Pas assez d'or","Za mało złota","Yetersiz altın","ทองไม่พอ",
             "Oro insufficiente"]])",
        "test Language");
    config.language = "english";
  }
  void TearDown() override {
    GameManager& config = GameManager::config();
    config.languageList = savedTable_;
    config.language = savedLanguage_;
    // ChangeLanguage also writes this preference, so restoring the config alone would leave
    // "japanese" stored.
    PlayerPrefs::SetString("language", savedLanguage_);
    SceneTest::TearDown();
  }
  static engine::Text* MakeText(int32_t row) {
    GameObject* go = GameObject::Create("text");
    auto* text = go->AddComponent<engine::Text>();
    // The row is set before the first Step, in which the component looks up its text.
    go->AddComponent<Language>()->languageID = row;
    return text;
  }
  ListTable savedTable_;
  std::string savedLanguage_;
};

TEST_F(LanguageTest, ShowsItsRowInTheDisplayLanguageAndAMissingRowShowsNothing) {
  engine::Text* known = MakeText(7);
  engine::Text* unknown = MakeText(999);
  // The list belongs to the shared config and may already hold entries, so the test counts the
  // growth and not the size.
  const size_t before = GameManager::config().textLanguageList.size();
  Step();
  EXPECT_EQ(known->text(), "Not enough gold");
  EXPECT_EQ(unknown->text(), "");
  EXPECT_EQ(GameManager::config().textLanguageList.size(), before + 2) << "both register";
}

TEST_F(LanguageTest, KeepsTheTextDisplayItFoundAtItsLastRetext) {
  GameObject* go = GameObject::Create("late text");
  auto* lang = go->AddComponent<Language>();
  lang->languageID = 7;
  Step();
  EXPECT_FALSE(lang->text) << "no display on the object yet";
  auto* display = go->AddComponent<engine::Text>();
  // The display was added after the component had started, so this call has to look for it again
  // and then keep it.
  lang->SetText();
  EXPECT_EQ(lang->text.get(), display);
  EXPECT_EQ(display->text(), "Not enough gold");
}

TEST_F(LanguageTest, ASwitchRetextsEveryLiveTextAndDropsTheGoneOnes) {
  engine::Text* kept = MakeText(7);
  engine::Text* gone = MakeText(7);
  Step();
  // The list still has this text's entry after the object is gone; the language switch has to skip
  // it and remove it.
  engine::Object::Destroy(gone->gameObject());
  Step();
  Language::ChangeLanguage("japanese");
  EXPECT_EQ(kept->text(), "ゴールド不足");
  EXPECT_EQ(kept->language, "japanese");
  EXPECT_EQ(PlayerPrefs::GetString("language"), "japanese");
  EXPECT_EQ(GameManager::config().language, "japanese");
  for (const auto& entry : GameManager::config().textLanguageList) EXPECT_TRUE(entry) << "dead entries are dropped";
}

TEST_F(LanguageTest, ARetextedLabelIsSizedToItsNewTextAtOnce) {
  GameObject* canvas = ui::MakeCanvas("Canvas");
  engine::Text* label = ui::MakeText("Label", canvas->transform(), ui::Place::Centered({0, 0}, {10, 50}), "", 30);
  // Without wrapping, the preferred width follows the whole text and is not bound by the starting
  // width of 10.
  label->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
  label->gameObject()->AddComponent<engine::ContentSizeFitter>()->horizontalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;
  auto* lang = label->gameObject()->AddComponent<Language>();
  lang->languageID = 7;
  Step();
  const float english = ui::RectOf(label->gameObject())->rect().w;
  EXPECT_NEAR(english, label->preferredWidth(), 0.01f);
  // Set directly in the config, so only the SetText call below can update the label. No Step
  // follows, so the new width has to be there when that call returns.
  GameManager::config().language = "chinese";
  lang->SetText();
  const float chinese = ui::RectOf(label->gameObject())->rect().w;
  EXPECT_NE(chinese, english) << "the label kept the English width";
  EXPECT_NEAR(chinese, label->preferredWidth(), 0.01f) << "not sized to the new text before the next frame";
}

}  // namespace
}  // namespace game
