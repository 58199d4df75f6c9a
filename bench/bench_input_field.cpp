// An input field in a 1280x720 canvas, its label 580 wide (a text of about 40 characters fills it):
//  - BM_InputFieldEdit: a text of n characters, one frame that types a character and two that take it back
//    (each re-cuts the stretch in view and places the caret), per iteration;
//  - BM_InputFieldIdleFrame: a frame of the focused field with a text of n characters while nothing is typed
//    (only the caret blinks);
//  - BM_InputFieldSetText: a text of n characters given at once (set_text, as a paste takes it in).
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

// A fresh runtime holding one field, until the benchmark ends.
class FieldScene {
 public:
  FieldScene() {
    engine::Runtime::Reset();
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("field", canvas->transform());
    static_cast<engine::RectTransform*>(go->transform())->set_sizeDelta({600, 60});
    field_ = go->AddComponent<engine::InputField>();
    engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("label", go->transform());
    static_cast<engine::RectTransform*>(label->transform())->set_sizeDelta({580, 60});
    field_->textComponent = label->AddComponent<engine::Text>();
    field_->textComponent->fontSize = 30;
  }
  ~FieldScene() { engine::Runtime::Reset(); }
  FieldScene(const FieldScene&) = delete;
  FieldScene& operator=(const FieldScene&) = delete;

  engine::InputField& field() { return *field_; }
  // A focused field holding n characters.
  void Focus(benchmark::State& state) {
    field_->SetTextWithoutNotify(std::string(static_cast<std::size_t>(state.range(0)), 'w'));
    field_->ActivateInputField();
  }
  template <class Feed>
  void Frame(Feed feed) {
    engine::Input::BeginFrame();
    feed();
    engine::Runtime::Get().Step(1.0 / 60);
  }

 private:
  engine::InputField* field_ = nullptr;
};

void BM_InputFieldEdit(benchmark::State& state) {
  FieldScene scene;
  scene.Focus(state);
  for (auto _ : state) {
    scene.Frame([] { engine::Input::FeedText("a"); });
    scene.Frame([] { engine::Input::FeedKey(engine::keys::Backspace, true); });
    scene.Frame([] { engine::Input::FeedKey(engine::keys::Backspace, false); });
    benchmark::DoNotOptimize(scene.field().text().size());
  }
}
BENCHMARK(BM_InputFieldEdit)->ArgName("chars")->Arg(10)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_InputFieldIdleFrame(benchmark::State& state) {
  FieldScene scene;
  scene.Focus(state);
  for (auto _ : state) {
    scene.Frame([] {});
    benchmark::DoNotOptimize(scene.field().caretPosition());
  }
}
BENCHMARK(BM_InputFieldIdleFrame)->ArgName("chars")->Arg(10)->Arg(40)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_InputFieldSetText(benchmark::State& state) {
  FieldScene scene;
  const std::string text(static_cast<std::size_t>(state.range(0)), 'w');
  for (auto _ : state) {
    scene.field().SetTextWithoutNotify(text);
    benchmark::DoNotOptimize(scene.field().text().size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InputFieldSetText)->ArgName("chars")->RangeMultiplier(4)->Range(256, 16384)->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
