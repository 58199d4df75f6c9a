// An input field holding a text of n characters, wider than its box from about 40 on: one frame that types a
// character and one that takes it back (each re-cuts the stretch in view and places the caret), per iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"

namespace {

void BM_InputFieldEdit(benchmark::State& state) {
  engine::Runtime::Reset();
  engine::Screen::SetSize(1280, 720);
  engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("field", canvas->transform());
  static_cast<engine::RectTransform*>(go->transform())->set_sizeDelta({600, 60});
  auto* field = go->AddComponent<engine::InputField>();
  engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("label", go->transform());
  static_cast<engine::RectTransform*>(label->transform())->set_sizeDelta({580, 60});
  field->textComponent = label->AddComponent<engine::Text>();
  field->textComponent->fontSize = 30;
  field->SetTextWithoutNotify(std::string(static_cast<std::size_t>(state.range(0)), 'w'));
  field->ActivateInputField();
  engine::Runtime& rt = engine::Runtime::Get();
  auto frame = [&rt](auto feed) {
    engine::Input::BeginFrame();
    feed();
    rt.Step(1.0 / 60);
  };
  for (auto _ : state) {
    frame([] { engine::Input::FeedText("a"); });
    frame([] { engine::Input::FeedKey(engine::keys::Backspace, true); });
    frame([] { engine::Input::FeedKey(engine::keys::Backspace, false); });
    benchmark::DoNotOptimize(field->text().size());
  }
  engine::Runtime::Reset();
}
BENCHMARK(BM_InputFieldEdit)->ArgName("chars")->Arg(10)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
