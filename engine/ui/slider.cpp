/*
 * Maps pointer positions to a value, and the value to the anchors of a fill and a handle. Presses
 * on the track, held presses and drags go through FractionAt to set_normalizedValue. Every value
 * change ends in Set, which cleans, stores, redraws and then announces. The press offset is fixed
 * at the press and applies to later moves until the next one.
 */
#include "engine/ui/slider.h"

#include "engine/ui/layout_element.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

namespace engine {

// The bounds are stored first because Clean reads them. Callers set the range before the value:
// under the default range of 0 to 1, a value of 5 is already cut to 1.
void Slider::SetRange(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  Set(value_, true);
}

void Slider::set_wholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::set_value(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero. An inverted range works: from 10 to 0, the value 7.5 gives
  // -2.5 / -10 = 0.25.
  if (maxValue_ == minValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::set_normalizedValue(float fraction) {
  set_value(minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f));
}

float Slider::Clean(float value) const {
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  value = std::clamp(value, lo, hi);
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
  const float cleaned = Clean(value);
  const bool changed = cleaned != value_;
  value_ = cleaned;
  // Runs even for an unchanged value, since a new range moves its fraction, and before the event,
  // so listeners find the handle in place.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  const float f = normalizedValue();
  const int axis = Horizontal() ? 0 : 1;
  // Replaces only the anchor component along the direction. At 0.25 the fill spans 0 to 0.25, or
  // 0.75 to 1 when reversed.
  auto along = [axis](Vector2 v, float a) { return WithAxis(v, axis, a); };
  if (RectTransform* fill = fillRect.get()) {
    // The fill runs from the track's start to the value.
    fill->SetAnchors(along(fill->anchorMin(), Reversed() ? 1 - f : 0), along(fill->anchorMax(), Reversed() ? 1 : f));
  }
  if (RectTransform* handle = handleRect.get()) {
    const float at = Reversed() ? 1 - f : f;
    handle->SetAnchors(along(handle->anchorMin(), at), along(handle->anchorMax(), at));
  }
}

RectTransform* Slider::TrackRect() const {
  for (const Ref<RectTransform>& part : {handleRect, fillRect})
    if (part && part->parent()) return dynamic_cast<RectTransform*>(part->parent());
  return dynamic_cast<RectTransform*>(gameObject()->transform());
}

float Slider::FractionAt(Vector2 p) const {
  RectTransform* track = TrackRect();
  // With no track rectangle, or one without length, the current fraction is returned, so a press
  // leaves the value where it is.
  if (!track) return normalizedValue();
  const RectF r = track->GetScreenRect();
  const float length = Horizontal() ? r.w : r.h;
  if (length <= 0) return normalizedValue();
  // Screen y grows downwards: from the bottom edge upwards for BottomToTop.
  float t = Horizontal() ? (p.x - r.x) / length : (r.y + r.h - p.y) / length;
  if (Reversed()) t = 1 - t;
  // The offset comes off after the reversal, so it is measured from the track's start in all four
  // directions.
  return std::clamp(t - pressOffset_, 0.0f, 1.0f);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // Zeroed before the FractionAt calls below, which subtract it. On a left-to-right track 200
  // pixels long starting at x = 0, grabbing at 110 a handle centred at 100 stores 0.05; moving to
  // 150 then gives 0.75 - 0.05 = 0.70.
  pressOffset_ = 0;
  RectTransform* handle = handleRect.get();
  if (handle && handle->GetScreenRect().Contains(eventData.position)) {
    // Grabbing the handle keeps it where it was grabbed instead of jumping its centre to the pointer.
    const RectF h = handle->GetScreenRect();
    pressOffset_ = FractionAt(eventData.position) - FractionAt({h.x + h.w / 2, h.y + h.h / 2});
    return;
  }
  set_normalizedValue(FractionAt(eventData.position));
}

void Slider::Update() {
  Selectable::Update();
  const EventSystem* events = EventSystem::current();
  // The press must belong to this object. A pointer held still repeats the same value, which Set
  // does not announce.
  if (!isPointerDown() || !IsInteractable() || !events || events->pointer().pointerPress != gameObject()) return;
  set_normalizedValue(FractionAt(events->pointer().position));
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  set_normalizedValue(FractionAt(eventData.position));
}

}  // namespace engine
