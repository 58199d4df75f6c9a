// The scene "Main Screen": the menu every run returns to. Its controller MainScreen (on the canvas, tagged
// "MainScreen") decides at each arrival whether the tutorial run starts or the normal-mode start screen opens.
// The layout: the stage the menu camera sees, the logo and the main button column in front with the language
// buttons in a corner, and the windows (mode list, settings, room pages, challenge browser) over a dimming
// background.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/icons.h"
#include "game/dressing/scene_dressing.h"
#include "game/menus/main_screen.h"
#include "game/menus/settings_panel.h"
#include "game/meta/start_interface.h"
#include "game/run/camera_move.h"
#include "game/scenes/start_screen.h"
#include "game/scenes/startup_scenes.h"
#include "game/scenes/ui_factory.h"
#include "game/scenes/workshop_browser.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using ui::Place;

// Language-table rows of the menu's labels.
constexpr int32_t kTutorialRow = 143;
constexpr int32_t kSettingsRow = 305;
constexpr int32_t kPlayRow = 920;
constexpr int32_t kExitRow = 921;
constexpr int32_t kNormalRow = 922;
constexpr int32_t kFastRow = 923;
constexpr int32_t kChallengeRow = 924;
constexpr int32_t kCreateRoomRow = 925;
constexpr int32_t kJoinRoomRow = 926;
constexpr int32_t kBackRow = 927;
constexpr int32_t kPlayerCountRow = 928;
constexpr int32_t kPreparationTimeRow = 929;
constexpr int32_t kHostIdRow = 930;
constexpr int32_t kCreateRow = 931;
constexpr int32_t kJoinRow = 932;
constexpr int32_t kConnectingRow = 933;

// Opaque: the logo behind a window would show through under its title.
const Color kPanel(0.12f, 0.15f, 0.24f, 1);
const Color kButton(0.2f, 0.45f, 0.75f);
const Color kBackButton(0.35f, 0.38f, 0.46f);
const Color kLabel(0.9f, 0.92f, 0.96f);

// A label that lets the pointer through to what lies under it.
engine::Text* LocalisedText(const std::string& name, Transform* parent, const Place& place, int32_t row,
                            float fontSize, Color color = kLabel) {
  engine::Text* text = ui::MakeCaption(name, parent, place, row, fontSize, color);
  text->raycastTarget = false;
  return text;
}

// A button whose label shows a Language row; `action` runs on the main screen when it is clicked.
engine::Button* MenuButton(const std::string& name, Transform* parent, const Place& place, int32_t row,
                           const engine::Ref<MainScreen>& screen, void (MainScreen::*action)(), Color color = kButton) {
  return ui::Bind(ui::MakeCaptionedButton(name, parent, place, row, color), screen.get(), action);
}

// A typed field with its caption above it; `integers` accepts digits only.
engine::InputField* Field(const std::string& name, Transform* parent, float y, int32_t captionRow, bool integers) {
  LocalisedText(name + "Caption", parent, Place::Centered({0, y + 70}, {700, 50}), captionRow, 34);
  engine::Image* box = ui::MakeImage(name, parent, Place::Centered({0, y}, {600, 80}), Color(0.93f, 0.94f, 0.97f));
  auto* field = box->gameObject()->AddComponent<engine::InputField>();
  field->textComponent = ui::MakeText("Text", box->transform(), Place::Centered({0, 0}, {560, 70}), "", 36,
                                      Color(0.1f, 0.1f, 0.14f), engine::TextAlign::MiddleLeft);
  field->textComponent->raycastTarget = false;
  if (integers) field->contentType = engine::InputField::ContentType::IntegerNumber;
  field->characterLimit = 20;
  return field;
}

// A hidden window in the middle of the screen with a back button at its foot.
GameObject* Window(const std::string& name, Transform* parent, engine::Vector2 size, engine::Ref<MainScreen> screen) {
  engine::Image* window = ui::MakeImage(name, parent, Place::Centered({0, 0}, size), kPanel);
  MenuButton("Back", window->transform(), Place::Centered({0, -size.y / 2 + 70}, {360, 90}), kBackRow, screen,
             &MainScreen::OnClickOther, kBackButton);
  window->gameObject()->SetActive(false);
  return window->gameObject();
}

// A column of buttons, top to bottom from `top`, each `step` below the last.
struct Entry {
  const char* name;
  int32_t row;
  void (MainScreen::*action)();
};
void Column(Transform* parent, float top, float step, const std::vector<Entry>& entries,
            const engine::Ref<MainScreen>& screen) {
  float y = top;
  for (const Entry& entry : entries) {
    MenuButton(entry.name, parent, Place::Centered({0, y}, {520, 96}), entry.row, screen, entry.action);
    y -= step;
  }
}

GameObject* Shape(const std::string& name, engine::Vector3 at, engine::WorldVisual::Shape shape, engine::Vector2 size,
                  Color color) {
  GameObject* object = GameObject::Create(name);
  object->transform()->set_position(at);
  auto* look = object->AddComponent<engine::WorldVisual>();
  look->shape = shape;
  look->size = size;
  look->color = color;
  return object;
}

GameObject* Station(const std::string& name, engine::Vector3 at, engine::Vector3 lookAt) {
  GameObject* station = GameObject::Create(name);
  station->transform()->set_position(at);
  station->transform()->LookAt(lookAt);
  return station;
}

// The menu's stage behind the canvas: an arena of rings on a dark floor, seen from above by the menu camera at
// its first station; a chosen mode takes the camera down to the second, before the start screen's hero.
void BuildStage(MainScreen& screen, const StartScreen& start) {
  using engine::Vector3;
  using Look = engine::WorldVisual::Shape;
  Shape("Floor", Vector3::zero(), Look::Ground, {80, 80}, Color(0.07f, 0.08f, 0.12f));
  Shape("Arena", Vector3::zero(), Look::Disc, {14, 14}, Color(0.3f, 0.22f, 0.14f));
  Shape("Ring", Vector3::zero(), Look::Disc, {9, 9}, Color(0.95f, 0.62f, 0.2f));
  Shape("Centre", Vector3::zero(), Look::Disc, {8.4f, 8.4f}, Color(0.22f, 0.17f, 0.12f));
  // The lamps on the pillars are the stage's light. Floor shapes are drawn in the order they were shown, so
  // the lamps, shown again after the pillars, still lie on top of them.
  GameObject* light = GameObject::Create("Light");
  constexpr int kPillars = 10;
  for (int i = 0; i < kPillars; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kPillars;
    const Vector3 at(11 * std::cos(angle), 0, 11 * std::sin(angle));
    Shape("Pillar" + std::to_string(i), at, Look::Disc, {1.6f, 1.6f}, Color(0.45f, 0.47f, 0.56f));
    Shape("Lamp", at, Look::Disc, {0.9f, 0.9f}, Color(1, 0.85f, 0.5f))->transform()->SetParent(light->transform());
  }
  screen.light = light;
  DressMainScreenBackdrop(*light);
  const Vector3 showcase(-3, 0, -2);
  if (start.playerPoint) start.playerPoint->set_position(showcase);
  GameObject* overview = Station("StationA", {0, 14, -20}, Vector3::zero());
  GameObject* hero = Station("StationB", showcase + Vector3(0, 3, -12), showcase + Vector3(0, 2.5f, 0));

  GameObject* camera = GameObject::Create("MenuCamera");
  camera->transform()->SetPositionAndRotation(overview->transform()->position(), overview->transform()->rotation());
  camera->AddComponent<engine::Camera>()->backgroundColor = Color(0.04f, 0.05f, 0.09f);
  auto* glide = camera->AddComponent<CameraMove>();
  glide->startPoint = overview->transform();
  glide->endPoint = hero->transform();
  screen.cameraMove = glide;
}

void BuildRoomPages(MainScreen& screen, Transform* root) {
  const engine::Ref<MainScreen> self(&screen);
  GameObject* create = Window("Page_Create_Room", root, {900, 720}, self);
  LocalisedText("Title", create->transform(), Place::Centered({0, 290}, {800, 70}), kCreateRoomRow, 48);
  screen.InputPlayerCount = Field("InputPlayerCount", create->transform(), 130, kPlayerCountRow, true);
  screen.InputPreparationTime = Field("InputPreparationTime", create->transform(), -40, kPreparationTimeRow, true);
  MenuButton("Create", create->transform(), Place::Centered({0, -160}, {360, 90}), kCreateRow, self,
             &MainScreen::OnClickCreateRoom_2);
  screen.page_Create_Room = create;

  GameObject* join = Window("Page_Join_Room", root, {900, 600}, self);
  LocalisedText("Title", join->transform(), Place::Centered({0, 230}, {800, 70}), kJoinRoomRow, 48);
  screen.steamIdInputField = Field("SteamIdInputField", join->transform(), 50, kHostIdRow, true);
  MenuButton("Join", join->transform(), Place::Centered({0, -80}, {360, 90}), kJoinRow, self,
             &MainScreen::OnClickJoinRoom_2);
  screen.page_Join_Room = join;

  engine::Text* message = ui::MakeText("RoomMessage", root, Place::Centered({0, 380}, {1400, 60}), "", 36,
                                       Color(1, 0.55f, 0.45f));
  message->raycastTarget = false;
  message->gameObject()->SetActive(false);
  screen.roomMessage = message;

  engine::Image* load = ui::MakeImage("Load", root, Place::Fill(), Color(0, 0, 0, 0.7f));
  LocalisedText("Text", load->transform(), Place::Centered({0, 0}, {900, 90}), kConnectingRow, 56);
  load->gameObject()->SetActive(false);
  screen.load = load->gameObject();
  screen.loadingList.emplace_back(load->gameObject());
}

void BuildMainScreen() {
  GameObject* canvas = ui::MakeCanvas("Canvas");
  Transform* root = canvas->transform();
  // The menu is built whole before the controller starts, so its start-up choice sees every panel.
  auto* screen = canvas->AddComponent<MainScreen>();
  canvas->set_tag(std::string(MainScreen::kTag));
  const engine::Ref<MainScreen> self(screen);

  engine::Image* logo = ui::MakeImage("Logo", root, Place::Centered({0, 330}, {1000, 240}), Color(1, 1, 1, 0),
                                      MainScreen::LogoFor(GameManager::config().language));
  logo->raycastTarget = false;
  // The game's name reads the same in every language.
  ui::MakeText("Title", logo->transform(), Place::Fill(), "BRAWNEL", 150, Color(0.95f, 0.62f, 0.2f))->raycastTarget =
      false;
  screen->logo = logo;

  // The menu's buttons over the whole screen, so the language buttons in its corner go with the column.
  GameObject* buttons = ui::MakeNode("ButtonList", root, Place::Fill());
  Column(buttons->transform(), 30, 120,
         {{"Play", kPlayRow, &MainScreen::OnChlickModeSelect},
          {"Settings", kSettingsRow, &MainScreen::OnClickSet},
          {"Exit", kExitRow, &MainScreen::OnClickExit}},
         self);
  screen->buttonList = buttons;

  // The two language buttons show their language's own name, whatever the display language is.
  Place corner{{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 80}};
  ui::MakeButton("Chinese", buttons->transform(), corner, "中文", kBackButton)->onClick.AddListener([self] {
    if (self) self->OnClickChinese();
  });
  corner.position.x -= 220;
  ui::MakeButton("English", buttons->transform(), corner, "English", kBackButton)->onClick.AddListener([self] {
    if (self) self->OnClickEnglish();
  });

  engine::Image* dim = ui::MakeImage("Window_BG", root, Place::Fill(), Color(0, 0, 0, 0.6f));
  dim->gameObject()->SetActive(false);
  screen->window_BG = dim->gameObject();

  GameObject* modes = Window("ModeList", root, {760, 900}, self);
  Column(modes->transform(), 330, 110,
         {{"Tutorial", kTutorialRow, &MainScreen::OnClickTutorial},
          {"NormalMode", kNormalRow, &MainScreen::OnClickNormalMode},
          {"FastMode", kFastRow, &MainScreen::OnClickFastMode},
          {"ChallengeMode", kChallengeRow, &MainScreen::OnClickChallengeMode},
          {"CreateRoom", kCreateRoomRow, &MainScreen::OnClickCreateRoom},
          {"JoinRoom", kJoinRoomRow, &MainScreen::OnClickJoinRoom}},
         self);
  screen->modeList = modes;

  GameObject* settings = Window("Window_Set", root, {1000, 760}, self);
  LocalisedText("Title", settings->transform(), Place::Centered({0, 300}, {800, 70}), kSettingsRow, 52);
  BuildSettingsPanel(settings->transform());
  screen->window_Set = settings;

  BuildWorkshopBrowser(*screen, root);

  BuildRoomPages(*screen, root);

  // The start screen's panel, hidden until a mode opens it.
  const StartScreen start = BuildStartScreen(root);
  BuildStage(*screen, start);
  screen->startInterface = start.startInterface->gameObject();
  for (GameObject* button : start.archiveButtons) screen->archveButtonList.emplace_back(button);

  // The icon set's licence asks for its credit where the game shows it.
  engine::Text* credits = ui::MakeText("Credits", root, Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {1800, 40}},
                                       std::string(kIconCredits), 26, Color(0.7f, 0.74f, 0.82f));
  credits->raycastTarget = false;
}

}  // namespace

void RegisterMainScreenScene() {
  engine::SceneManager::RegisterScene(kMainScreenScene, [](engine::Scene&) { BuildMainScreen(); });
}

}  // namespace game
