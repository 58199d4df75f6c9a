// The window's text input under a real X display (ctest runs this under xvfb-run when it is there): SDL's text
// input runs only while a control has the keyboard, and typed text, an input method's composition, key repeats
// and a paste reach an input field through the window's event feed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "engine/render/window_render_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

class WindowTextInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Asked for by the ctest entry that runs under Xvfb; anywhere else there is no display to open.
    if (!std::getenv("BRAWNEL_WINDOW_TESTS")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    Runtime::Reset();
    RenderOptions options;
    options.title = "text input test";
    std::string whyNot;
    window = WindowRenderBackend::Open(options, &whyNot);
    ASSERT_NE(window, nullptr) << whyNot;
  }
  void TearDown() override {
    Runtime::Reset();
    window.reset();
  }
  // One frame as the app runs it: the platform's events into Input, then the frame.
  void Frame() {
    Input::BeginFrame();
    ASSERT_TRUE(window->PumpEvents());
    Runtime::Get().Step(1.0 / 64);
  }
  static void PushText(Uint32 type, const std::string& utf8) {
    SDL_Event e{};
    e.type = type;
    char* into = type == SDL_TEXTINPUT ? e.text.text : e.edit.text;
    std::strncpy(into, utf8.c_str(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    SDL_PushEvent(&e);
  }
  static void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<WindowRenderBackend> window;
};

TEST_F(WindowTextInput, TypedComposedRepeatedAndPastedTextReachesTheFieldWithTheKeyboard) {
  EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a control asks for it";
  GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* go = GameObject::CreateWith<RectTransform>("field", canvas->transform());
  auto* field = go->AddComponent<InputField>();
  field->textComponent = GameObject::CreateWith<RectTransform>("label", go->transform())->AddComponent<Text>();
  Frame();

  field->ActivateInputField();
  Frame();
  EXPECT_TRUE(SDL_IsTextInputActive());
  PushText(SDL_TEXTINPUT, "\xD0\x9F\xD1\x80\xD0\xB8");  // При
  Frame();
  PushText(SDL_TEXTEDITING, "ni");
  Frame();
  EXPECT_EQ(field->textComponent->text(), "\xD0\x9F\xD1\x80\xD0\xB8ni");
  PushText(SDL_TEXTINPUT, "\xE4\xBD\xA0");  // 你, committed
  Frame();
  EXPECT_EQ(field->text(), "\xD0\x9F\xD1\x80\xD0\xB8\xE4\xBD\xA0");

  PushKey(SDLK_BACKSPACE, true);
  Frame();
  PushKey(SDLK_BACKSPACE, true, KMOD_NONE, true);
  Frame();
  PushKey(SDLK_BACKSPACE, false);
  Frame();
  EXPECT_EQ(field->text(), "\xD0\x9F\xD1\x80") << "the held key's repeat erased a second code point";

  ASSERT_EQ(SDL_SetClipboardText("\xE0\xB8\xAA\xE0\xB8\xA7\n"), 0) << SDL_GetError();  // สว and a line break
  PushKey(SDLK_v, true, KMOD_LCTRL);
  Frame();
  PushKey(SDLK_v, false);
  Frame();
  EXPECT_EQ(field->text(), "\xD0\x9F\xD1\x80\xE0\xB8\xAA\xE0\xB8\xA7") << "pasted on one line";

  field->DeactivateInputField();
  Frame();
  EXPECT_FALSE(SDL_IsTextInputActive());
  PushText(SDL_TEXTINPUT, "x");
  Frame();
  EXPECT_EQ(field->text(), "\xD0\x9F\xD1\x80\xE0\xB8\xAA\xE0\xB8\xA7");
}

}  // namespace
}  // namespace engine
