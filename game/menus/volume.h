// The small settings panel of the shop's settings window: the master volume slider (kept in "Volume") and two
// buttons, full screen at the largest mode and back to a window.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"

namespace game {

class Volume : public engine::Component {
 public:
  engine::Ref<engine::Slider> slider;

  void Awake() override;
  void VolumeConfig();
  void fullScreen();
  void WindowsScreen();
};

}  // namespace game
