/*
 * Builds the toast's canvas, plate and text, then shows queued texts one by one.
 * showToastOnUiThread makes the label if there is none and adds the text; ToastLabel::Update later
 * moves it to the screen and times it. The plate's active flag is the state: active means a toast
 * is showing.
 */
#include "game/sdk/zelto_utils.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {
constexpr int kToastSortingOrder = 30000;  // over every screen's canvas
constexpr engine::Color kPlate{0.3f, 0.31f, 0.36f, 0.92f};  // light enough to stand out on the dark screens
constexpr int kTextSize = 36;
constexpr int kSmallestTextSize = 18;  // a long text shrinks to fit the plate
}  // namespace

ToastLabel* ToastLabel::Create() {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("Toast");
  root->AddComponent<engine::Canvas>()->sortingOrder = kToastSortingOrder;
  engine::DontDestroyOnLoad(root);
  auto* toast = root->AddComponent<ToastLabel>();
  engine::Image* plate = ui::MakeImage("Plate", root->transform(), ui::At(ui::kBottom, {0, 140}, {900, 90}),
                                       kPlate);
  plate->raycastTarget = false;  // a toast never takes a press meant for the screen under it
  toast->plate_ = plate->gameObject();
  toast->label_ = ui::MakeText("Text", plate->transform(), ui::Place::Fill(), "", kTextSize);
  toast->label_->resizeTextForBestFit = true;
  toast->label_->resizeTextMaxSize = kTextSize;
  toast->label_->resizeTextMinSize = kSmallestTextSize;
  // Only the plate is hidden; the component sits on the root, which stays active to take updates.
  toast->plate_->SetActive(false);
  return toast;
}

std::string ToastLabel::Showing() const {
  return plate_ && plate_->activeSelf() ? label_->text() : std::string();
}

void ToastLabel::Update() {
  if (!plate_ || !label_) return;
  if (plate_->activeSelf()) {
    // Unscaled time, so a slowed or paused game does not hold the toast.
    shownFor_ += engine::Time::unscaledDeltaTime();
    // At 1.9 seconds the toast stays; at 2.0 it goes, and the next queued text can appear in the
    // same step.
    if (shownFor_ < kShortSeconds) return;
    plate_->SetActive(false);
  }
  if (queue_.empty()) return;
  label_->set_text(std::move(queue_.front()));
  queue_.pop_front();
  shownFor_ = 0;
  plate_->SetActive(true);
}

void ZeltoUtils::showToastOnUiThread(const std::string& text) {
  if (!currentActivity) currentActivity = ToastLabel::Create();
  toastString = text;
  currentActivity->Enqueue(text);
}

}  // namespace game
