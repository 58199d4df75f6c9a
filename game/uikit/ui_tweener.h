// The base of a window's show and hide animations. A Panel drives every active one on its object and under it:
// Show when it is shown, Hide when it is hidden, SetOff when it wants them at rest without playing.
#pragma once

#include "engine/core/component.h"

namespace game {

class UITweener : public engine::Component {
 public:
  float duration = 0.1f;  // seconds an animation takes

  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetOff() = 0;
};

}  // namespace game
