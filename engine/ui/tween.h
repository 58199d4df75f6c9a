// Tweens: a property of an object moved to a value over some seconds with an ease, for the small motions of
// the UI (a card sliding into place, a panel fading out, a badge popping). A tween reads its start value when
// it starts (after its delay) and writes the eased value every frame, before the components' Update, until
// it has run its time; then it writes the end value exactly and runs its OnComplete.
//
// One tween per property per target: a new tween of a property (position, scale or alpha) replaces the one
// running on that target, which is killed without its OnComplete. Position tweens of one transform (world,
// local or anchored) share one property. A tween whose target is destroyed ends silently. Tweens follow
// scaled time (a paused game pauses them) unless told to use unscaled time; Runtime::Reset drops them all.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"

namespace engine {

class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;
class Object;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack
};

// The eased fraction of time t in [0, 1]: 0 at 0 and 1 at 1 (OutBack overshoots between).
float Evaluate(Ease ease, float t);

struct TweenState;

// A handle on a tween; copies refer to the same one. A default handle, or one whose tween has ended, does
// nothing.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Seconds to wait before starting; the start value is read when the wait is over.
  Tween& SetDelay(float seconds);
  // Unscaled (real) time instead of scaled game time.
  Tween& SetUnscaledTime(bool unscaled = true);
  Tween& OnComplete(std::function<void()> onComplete);

  // Ends the tween where it stands; with `complete` it first jumps to the end value and runs OnComplete.
  void Kill(bool complete = false);
  // Running or waiting for its delay.
  bool IsActive() const;

 private:
  friend class Tweens;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}
  std::weak_ptr<TweenState> state_;
};

class Tweens {
 public:
  // World position (output pixels for UI objects), local position, a rect's anchored position.
  static Tween MoveTo(Transform& target, Vector3 position, float seconds);
  static Tween LocalMoveTo(Transform& target, Vector3 localPosition, float seconds);
  static Tween AnchorPosTo(RectTransform& target, Vector2 anchoredPosition, float seconds);
  static Tween ScaleTo(Transform& target, Vector3 localScale, float seconds);
  static Tween ScaleTo(Transform& target, float uniformScale, float seconds);
  // A group's alpha, or a graphic's colour alpha.
  static Tween FadeTo(CanvasGroup& target, float alpha, float seconds);
  static Tween FadeTo(Graphic& target, float alpha, float seconds);

  // Kills every tween of `target` (see Tween::Kill); returns how many there were.
  static int Kill(const Object& target, bool complete = false);
  // Tweens running or waiting, over every target.
  static int activeCount();
};

}  // namespace engine
