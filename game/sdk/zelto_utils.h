// Short messages to the player outside any screen's own widgets ("No ad available!"): a toast, a label near the
// bottom of the screen over everything else, shown for two seconds of real time. Toasts asked for in a row queue
// up, each keeping its own copy of its text, and show one after another.
#pragma once

#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The toast's label on its own top-most canvas: shows the queued texts one at a time.
class ToastLabel : public engine::Component {
 public:
  static constexpr double kShortSeconds = 2.0;  // how long one toast stays

  // Makes the label's object (kept across scene loads), hidden until a toast comes.
  static ToastLabel* Create();

  void Enqueue(std::string text) { queue_.push_back(std::move(text)); }
  // The text on screen now, empty when none.
  std::string Showing() const;
  size_t Waiting() const { return queue_.size(); }

  void Update() override;

 private:
  engine::Ref<engine::GameObject> plate_;  // the label's backing, shown while a toast is
  engine::Ref<engine::Text> label_;
  std::deque<std::string> queue_;
  double shownFor_ = 0;
};

class ZeltoUtils {
 public:
  // The text of the last toast asked for.
  static inline std::string toastString;
  // The label that shows the toasts: made on the first toast (again after a reset of the runtime).
  static inline engine::Ref<ToastLabel> currentActivity;

  // Queues `text` as a short toast. Main thread, like every other caller of the UI.
  static void showToastOnUiThread(const std::string& text);
};

}  // namespace game
