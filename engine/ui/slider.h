// A value between minValue and maxValue picked along a track: a press on the track jumps the value to the
// pointer, holding the press and moving moves it with the pointer (a press on the handle keeps the handle's offset under the pointer
// instead of jumping), and onValueChanged says each new value. wholeNumbers rounds to integers. The fill rect
// is stretched from the track's start to the value and the handle rect is anchored at the value, both along
// the direction; the track is the handle's parent rect, else the fill's parent rect, else the slider's own.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  Event<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // The range; the value is clamped (and rounded) into it again.
  void SetRange(float minValue, float maxValue);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool whole);

  float value() const { return value_; }
  // Clamped into the range (rounded with wholeNumbers); announced when it changes.
  void set_value(float value);
  void SetValueWithoutNotify(float value);
  // The value as a fraction of the range, 0 at the track's start.
  float normalizedValue() const;
  void set_normalizedValue(float fraction);

  void OnEnable() override;
  // Places the fill and handle once the scene has set the control up.
  void Start() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  // Follows a held press from its first pixel, before the event system counts it as a drag.
  void Update() override;

 private:
  void Set(float value, bool notify);
  float Clean(float value) const;
  RectTransform* TrackRect() const;
  // The fraction of the track under a screen point (output pixels, y down), minus the press offset.
  float FractionAt(Vector2 screenPoint) const;
  bool Horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  void UpdateVisuals();

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  float pressOffset_ = 0;  // fraction of the track between the pointer and the handle's centre at the press
};

}  // namespace engine
