// A scene that shows what the engine can draw: texts in all fourteen display languages, a few shapes in the
// world camera, and a button that counts its clicks.
#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"
#include "game/scenes/scenes.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

struct Greeting {
  const char* language;
  const char* text;
};
// The order here is the order down the panel. The first string becomes both the text object's name
// and its language, so it has to be a language key and not a caption.
constexpr Greeting kGreetings[] = {
    {"chinese", "简体中文：你好，勇者"},       {"english", "English: Hello, hero"},
    {"japanese", "日本語：こんにちは、勇者"},   {"german", "Deutsch: Hallo, Held"},
    {"korea", "한국어: 안녕하세요, 용사님"},    {"traditional_chinese", "繁體中文：你好，勇者"},
    {"russian", "Русский: Привет, герой"},    {"spanish", "Español: ¡Hola, héroe!"},
    {"portuguese", "Português: Olá, herói"},  {"french", "Français : Bonjour, héros"},
    {"polish", "Polski: Cześć, bohaterze"},   {"turkish", "Türkçe: Merhaba, kahraman"},
    {"thai", "ไทย: สวัสดี ผู้กล้า"},            {"italian", "Italiano: Ciao, eroe"},
};

void BuildWorld() {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->set_tag("MainCamera");
  // The position comes before LookAt, which works out the direction from it: 20 down over 16
  // forward, a view tilted by about 51 degrees.
  cam->transform()->set_position({0, 20, -14});
  cam->transform()->LookAt(Vector3{0, 0, 2});
  cam->AddComponent<engine::Camera>();

  struct Shape {
    const char* name;
    Vector3 position;
    engine::WorldVisual::Shape shape;
    Color color;
    Vector2 size;
  };
  const Shape shapes[] = {
      {"Hero", {-4, 0, 0}, engine::WorldVisual::Shape::Box, {0.3f, 0.7f, 1.0f}, {1.2f, 2.0f}},
      {"Slime", {3, 0, 3}, engine::WorldVisual::Shape::Circle, {0.4f, 0.9f, 0.4f}, {1.6f, 1.2f}},
      {"Skeleton", {5, 0, -1}, engine::WorldVisual::Shape::Box, {0.9f, 0.9f, 0.85f}, {1.0f, 2.2f}},
      {"Arts/Icon/Fireball", {0, 1, 1}, engine::WorldVisual::Shape::Sprite, Color::white(), {1.2f, 1.2f}},
  };
  for (const Shape& s : shapes) {
    engine::GameObject* go = engine::GameObject::Create(s.name);
    go->transform()->set_position(s.position);
    auto* v = go->AddComponent<engine::WorldVisual>();
    v->shape = s.shape;
    v->color = s.color;
    v->size = s.size;
    // The one name serves two ends: for a Sprite shape it is the path of the picture and no label
    // is shown, for a box or a circle it is the label and there is no picture.
    v->sprite = s.shape == engine::WorldVisual::Shape::Sprite ? s.name : "";
    v->label = s.shape == engine::WorldVisual::Shape::Sprite ? "" : s.name;
  }
}

void BuildUi() {
  engine::GameObject* canvas = ui::MakeCanvas("Canvas");
  engine::Transform* root = canvas->transform();
  // Stretched over the canvas's height along its left edge; the -60 leaves 30 free at the top and
  // at the bottom.
  ui::MakeImage("Panel", root, {{0, 0}, {0, 1}, {0, 0.5f}, {30, 0}, {760, -60}}, Color(0, 0, 0, 0.55f));
  // Lines are 64 high and 68 apart, so the fourteenth starts at -60 - 13 x 68 = -944 and ends at
  // -1008.
  float y = -60;
  for (const Greeting& g : kGreetings) {
    engine::Text* t = ui::MakeText(g.language, root, {{0, 1}, {0, 1}, {0, 1}, {60, y}, {720, 64}}, g.text, 40,
                                   Color::white(), engine::TextAlign::MiddleLeft);
    // Set for each text by itself, as all the languages are on screen together.
    t->language = g.language;
    y -= 68;
  }
  engine::Button* button = ui::MakeButton("Button", root, {{1, 0}, {1, 0}, {1, 0}, {-60, 60}, {420, 110}},
                                          "Click me", Color(0.85f, 0.45f, 0.15f));
  // Counts on MakeButton placing the caption as the button's first child; another child before it
  // would make this lookup miss the text.
  engine::Text* label = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  engine::Ref<engine::Text> labelRef(label);
  // The count has to outlive BuildUi, and the handler's captures are constant, so it lives behind
  // a shared pointer that the handler keeps. The first click shows "Clicked 1x".
  auto clicks = std::make_shared<int>(0);
  button->onClick.AddListener([labelRef, clicks] {
    if (labelRef) labelRef->set_text("Clicked " + std::to_string(++*clicks) + "x");
  });
}

}  // namespace

// Registers the recipe alone; the world and the canvas are built when the scene runs the callback.
void RegisterScenes() {
  engine::SceneManager::RegisterScene("Demo", [](engine::Scene&) {
    BuildWorld();
    BuildUi();
  });
}

}  // namespace game
