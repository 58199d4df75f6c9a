/*
 * Keeps running tweens as shared records in one list that a frame hook steps. The factories in
 * Tweens hand a reader and a writer to Make, which ends a live tween of the same target and
 * property and queues the new record. StepTweens then counts down the delay, starts the tween,
 * writes eased values and finishes it. Handles hold weak pointers, so one that outlives its record
 * does nothing. Ending a tween just sets a flag; the next step removes the record.
 */
#include "engine/ui/tween.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// What a target's property is called for the one-tween-per-property rule.
enum class TweenProperty { Position, Scale, Alpha };

struct TweenState {
  Ref<Object> target;
  const Object* key = nullptr;  // the target, compared by address while it lives
  TweenProperty property = TweenProperty::Position;
  float seconds = 0;
  float delay = 0;
  float elapsed = 0;
  Ease ease = Ease::Linear;
  bool unscaled = false;
  bool started = false;
  // Tested through live() before each step, so a tween killed or replaced by another's callback
  // earlier in the same frame is not written again.
  bool ended = false;
  // Reads the start value and gives the writer of an eased fraction (exactly 1 writes the end value).
  std::function<std::function<void(float)>()> begin;
  std::function<void(float)> write;
  std::function<void()> onComplete;

  bool live() const { return !ended && target.get() != nullptr; }
  void Start() {
    started = true;
    write = begin();
  }
  void Finish() {
    if (!started) Start();
    write(1);
    // Set before the callback runs, so inside it the tween already counts as inactive and a
    // Kill(true) returns at once instead of running the callback again.
    ended = true;
    if (onComplete) RunGuarded("tween OnComplete", target.get(), onComplete);
  }
};

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// The running tweens. The frame hook that steps them owns the list, so Runtime::Reset, which drops every
// hook, drops the tweens with it and the next tween starts a fresh list.
struct TweenList {
  std::vector<std::shared_ptr<TweenState>> tweens;
};

std::weak_ptr<TweenList>& CurrentList() {
  static std::weak_ptr<TweenList> list;
  return list;
}

void StepTweens(TweenList& list) {
  // The copy keeps the loop valid when the list grows; a tween added by a callback gets its first
  // step next frame.
  const std::vector<std::shared_ptr<TweenState>> due = list.tweens;  // OnComplete may start tweens
  for (const std::shared_ptr<TweenState>& s : due) {
    if (!s->live()) continue;
    float dt = s->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (s->delay > 0) {
      s->delay -= dt;
      if (s->delay > 0) continue;
      // With 0.01 s of delay left and a frame of 0.016 s, delay becomes -0.006 and the tween
      // starts with 0.006 s elapsed.
      dt = -s->delay;  // the part of the frame after the wait
      s->delay = 0;
    }
    if (!s->started) s->Start();
    s->elapsed += dt;
    // A duration of 0 finishes here on its first step, so the division below never has a zero
    // divisor.
    if (s->elapsed >= s->seconds) {
      s->Finish();
    } else {
      s->write(Evaluate(s->ease, s->elapsed / s->seconds));
    }
  }
  std::erase_if(list.tweens, [](const std::shared_ptr<TweenState>& s) { return !s->live(); });
}

// Returns the current list, or makes one along with the hook that steps it. The reference outlives
// the local pointer because the hook's lambda holds a strong copy.
TweenList& List() {
  if (std::shared_ptr<TweenList> list = CurrentList().lock()) return *list;
  auto list = std::make_shared<TweenList>();
  CurrentList() = list;
  Runtime::Get().AddHook(Runtime::HookPhase::BeforeUpdate, [list] { StepTweens(*list); });
  return *list;
}

// Fractions above 1 pass through, as OutBack needs: 1.09 between 0 and 100 gives 109.
template <class V>
V LerpUnclamped(V from, V to, float t) {
  return from + (to - from) * t;
}

// A tween of one property of `target`, read and written through the two functions.
template <class T, class V, class Read, class Write>
std::shared_ptr<TweenState> Make(T& target, TweenProperty property, V end, float seconds, Read read, Write write) {
  auto s = std::make_shared<TweenState>();
  s->target = Ref<Object>(&target);
  s->key = &target;
  s->property = property;
  s->seconds = std::max(seconds, 0.0f);
  Ref<T> ref(&target);
  // Runs from Start, so `from` is the value once the delay is over. The returned writer checks its
  // Ref on every call and skips a destroyed target.
  s->begin = [ref, end, read, write]() -> std::function<void(float)> {
    const V from = ref ? read(*ref) : end;
    return [ref, from, end, write](float e) {
      // Rounding can make from + (end - from) * 1 miss the end value slightly, so a fraction of
      // exactly 1 writes `end` itself.
      if (T* t = ref.get()) write(*t, e == 1 ? end : LerpUnclamped(from, end, e));
    };
  };
  TweenList& list = List();
  // Must come before the push, or the new tween would match its own key and property and end
  // itself.
  for (const std::shared_ptr<TweenState>& other : list.tweens)
    if (other->live() && other->key == s->key && other->property == property) other->ended = true;
  list.tweens.push_back(s);
  return s;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1 - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - u * u;
    case Ease::InOutQuad:
      // Two mirrored halves meeting at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return (1 - std::cos(2 * t * kHalfPi)) / 2;
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      // At t = 0 this is 1 - 2.70158 + 1.70158 = 0, at t = 0.5 about 1.09, and at t = 1 both u
      // terms vanish.
      return 1 + (c1 + 1) * -u * u * u + c1 * u * u;
    }
  }
  return t;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has started, since its start value is already read; a negative wait
  // counts as 0.
  if (auto s = state_.lock(); s && !s->started) s->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (auto s = state_.lock()) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> onComplete) {
  if (auto s = state_.lock()) s->onComplete = std::move(onComplete);
  return *this;
}

void Tween::Kill(bool complete) {
  std::shared_ptr<TweenState> s = state_.lock();
  if (!s || !s->live()) return;
  if (complete) {
    s->Finish();
  } else {
    s->ended = true;
  }
}

bool Tween::IsActive() const {
  const std::shared_ptr<TweenState> s = state_.lock();
  return s && s->live();
}

Tween Tweens::MoveTo(Transform& target, Vector3 position, float seconds) {
  return Tween(Make(
      target, TweenProperty::Position, position, seconds, [](const Transform& t) { return t.position(); },
      [](Transform& t, Vector3 v) { t.set_position(v); }));
}

Tween Tweens::LocalMoveTo(Transform& target, Vector3 localPosition, float seconds) {
  return Tween(Make(
      target, TweenProperty::Position, localPosition, seconds, [](const Transform& t) { return t.localPosition(); },
      [](Transform& t, Vector3 v) { t.set_localPosition(v); }));
}

Tween Tweens::AnchorPosTo(RectTransform& target, Vector2 anchoredPosition, float seconds) {
  return Tween(Make(
      target, TweenProperty::Position, anchoredPosition, seconds,
      [](const RectTransform& t) { return t.anchoredPosition(); },
      [](RectTransform& t, Vector2 v) { t.set_anchoredPosition(v); }));
}

Tween Tweens::ScaleTo(Transform& target, Vector3 localScale, float seconds) {
  return Tween(Make(
      target, TweenProperty::Scale, localScale, seconds, [](const Transform& t) { return t.localScale(); },
      [](Transform& t, Vector3 v) { t.set_localScale(v); }));
}

Tween Tweens::ScaleTo(Transform& target, float uniformScale, float seconds) {
  return ScaleTo(target, Vector3{uniformScale, uniformScale, uniformScale}, seconds);
}

Tween Tweens::FadeTo(CanvasGroup& target, float alpha, float seconds) {
  return Tween(Make(
      target, TweenProperty::Alpha, alpha, seconds, [](const CanvasGroup& g) { return g.alpha; },
      [](CanvasGroup& g, float a) { g.alpha = a; }));
}

Tween Tweens::FadeTo(Graphic& target, float alpha, float seconds) {
  return Tween(Make(
      target, TweenProperty::Alpha, alpha, seconds, [](const Graphic& g) { return g.color.a; },
      [](Graphic& g, float a) { g.color.a = a; }));
}

int Tweens::Kill(const Object& target, bool complete) {
  const std::shared_ptr<TweenList> list = CurrentList().lock();
  if (!list) return 0;
  int killed = 0;
  // Completing a tween may run a callback that adds more, even on this target; those are not in
  // the copy, so they are neither killed nor counted.
  const std::vector<std::shared_ptr<TweenState>> due = list->tweens;
  for (const std::shared_ptr<TweenState>& s : due) {
    // The address alone is not enough: a new object may occupy the place of a destroyed one.
    if (!s->live() || s->key != &target) continue;
    ++killed;
    Tween(s).Kill(complete);
  }
  return killed;
}

int Tweens::activeCount() {
  const std::shared_ptr<TweenList> list = CurrentList().lock();
  if (!list) return 0;
  return static_cast<int>(std::count_if(list->tweens.begin(), list->tweens.end(),
                                        [](const std::shared_ptr<TweenState>& s) { return s->live(); }));
}

}  // namespace engine
