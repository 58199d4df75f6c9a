// The UI map scripts aim the pointer by: which controls it lists, how it names and places them, and when the
// file it keeps is written; and the start-up clock that waits for the first frame with a usable control.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/atomic_file.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/interactive_clock.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_locator.h"
#include "test_ui_controls_fixture.h"

namespace engine {
namespace {

// Checks the list of usable controls that LocateUiElements builds, its tab-separated form, the
// file kept from it and the start-up clock. Tests put controls on the fixture's canvas, step the
// scene, then read the list directly, through the file or through the log. Listed flattens the
// elements to strings in the order they come, so one comparison covers content and order together.
// The file writer and the clock are installed first and then act as the scene steps.
class UiLocatorTest : public testing::ControlsScene {
 protected:
  // An empty caption creates no Text child, which is why such a button is listed with `[]`.
  Button* MakeButton(const std::string& name, GameObject* parent, Vector2 pos, const std::string& caption = "") {
    GameObject* go = MakeImage(name, parent, {200, 80}, pos);
    if (!caption.empty()) {
      auto* label = MakeUi(name + " caption", go, {200, 80})->AddComponent<Text>();
      label->set_text(caption);
      // The label is as large as the button, so it is taken out of raycasts to leave the button's
      // own image as the pointer's target.
      label->raycastTarget = false;
    }
    return go->AddComponent<Button>();
  }
  // Each listed element as "kind path caption state hit".
  static std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (const UiElement& e : LocateUiElements())
      out.push_back(e.kind + " " + e.path + " [" + e.caption + "] " + e.state + (e.hit ? " hit" : " covered"));
    return out;
  }
};

TEST_F(UiLocatorTest, ListsTheControlsAPlayerCouldUseWithTheirCaptionsStatesAndWhetherAPressReachesThem) {
  // Markup is stripped from the listed caption, while the `|` between the tags is kept.
  MakeButton("Start", canvas, {0, 0}, "<b>Play</b> | <color=#ff0000>now</color>");
  // Siblings sharing a name are told apart by an index in creation order, `Slot[0]` and `Slot[1]`;
  // a unique name such as Start gets none.
  MakeButton("Slot", canvas, {-600, 300}, "first");
  MakeButton("Slot", canvas, {-300, 300}, "second");
  auto* music = MakeImage("Music", canvas, {80, 80}, {600, 300})->AddComponent<Toggle>();
  music->set_isOn(true);
  GameObject* nameBox = MakeImage("Name", canvas, {400, 60}, {0, -300});
  auto* field = nameBox->AddComponent<InputField>();
  field->textComponent = MakeUi("Label", nameBox, {400, 60})->AddComponent<Text>();
  field->textComponent->raycastTarget = false;
  field->set_text("Ann");
  MakeButton("Under", canvas, {600, -300});
  MakeImage("Cover", canvas, {300, 120}, {600, -300});  // drawn later, so on top, and catches the pointer
  MakeImage("Row", canvas, {800, 100}, {0, 150})->AddComponent<UiLandmark>();
  // Not listed: switched off, not interactable, in a group that forbids it, wholly off the screen.
  MakeButton("Hidden", canvas, {-600, -300})->gameObject()->SetActive(false);
  MakeButton("Locked", canvas, {-600, 0})->interactable = false;
  GameObject* panel = MakeUi("Panel", canvas, {400, 200}, {600, 0});
  panel->AddComponent<CanvasGroup>()->interactable = false;
  MakeButton("InPanel", panel, {0, 0});
  // Its left edge is at 960 + 3000 - 100 = 3860, far beyond the 1920 pixel wide screen.
  MakeButton("Far", canvas, {3000, 0});
  Step();
  // Selected after the step, yet expected as `focus`: the list reads the selection at the moment
  // of the call.
  events->SetSelectedGameObject(nameBox);

  EXPECT_EQ(Listed(), (std::vector<std::string>{
                          "button Canvas/Start [Play | now] - hit",
                          "button Canvas/Slot[0] [first] - hit",
                          "button Canvas/Slot[1] [second] - hit",
                          "toggle Canvas/Music [] on hit",
                          "input Canvas/Name [Ann] focus hit",
                          "button Canvas/Under [] - covered",
                          "area Canvas/Row [] - hit",
                      }));
  // Start is centred, so its corner is at 960 - 100 = 860 and 540 - 40 = 500.
  const RectF start = LocateUiElements().front().rect;
  EXPECT_EQ(start, (RectF{860, 500, 200, 80})) << "output pixels from the top left";
}

TEST_F(UiLocatorTest, TheMapIsOneTabSeparatedLinePerControlWithoutBreaksInsideAField) {
  // The tab and the newline must each become a space, or they would split the caption into extra
  // columns and lines.
  MakeButton("Go", canvas, {0, 0}, "two\tparts\nand lines");
  Step();
  EXPECT_EQ(FormatUiMap("Menu", LocateUiElements()),
            "scene\tMenu\nscreen\t1920\t1080\nbutton\tGo\tCanvas/Go\ttwo parts and lines\t-\t860\t500\t200\t80\t1\n");
}

TEST_F(UiLocatorTest, TheFileIsWrittenOnlyWhenTheMapChanges) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "brawnel-ui-map.tsv";
  // A file left from an earlier run could satisfy or upset the version checks.
  std::filesystem::remove(file);
  Button* go = MakeButton("Go", canvas, {0, 0});
  InstallUiMapWriter(file);
  // Takes the first line; a missing file reads as empty text, so it fails the comparison.
  const auto version = [&] {
    const std::string text = ReadFile(file).value_or("");
    return text.substr(0, text.find('\n'));
  };
  Step(3);
  EXPECT_EQ(version(), "version\t1") << "three frames of the same screen are one write";
  go->interactable = false;
  Step();
  EXPECT_EQ(version(), "version\t2");
  EXPECT_EQ(ReadFile(file)->find("Canvas/Go"), std::string::npos) << "the locked button has left the map";
  std::filesystem::remove(file);
}

TEST_F(UiLocatorTest, TheStartUpClockStopsOnceAFrameWithAControlAPressReachesHasBeenShown) {
  LogCapture log;
  Button* go = MakeButton("Go", canvas, {0, 0});
  go->interactable = false;
  InstallInteractiveClock(SceneManager::GetActiveScene().name(), std::chrono::steady_clock::now());
  Step(2);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "start-up")) << "no control can be pressed yet";
  go->interactable = true;
  Step();
  EXPECT_FALSE(log.Contains(LogLevel::Info, "start-up")) << "taken once the frame has been drawn";
  Step(3);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "interactive after")) << "the frame the button could first be pressed";
  // Two frames ran with the button locked, so the third is the one named, although the message is
  // logged in a later step.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "(frame 3)"));
  // The steps after the message must not log it again.
  EXPECT_EQ(log.Count(LogLevel::Info), 1u);
}

}  // namespace
}  // namespace engine
