// The daily gifts: five a day. A gift taken starts the day again from that moment, and the counter refills to
// five at the first start that comes a whole day (24 h on the wall clock) after the last gift taken.
//
// Preferences: "countAds" (gifts left, 5 when absent) and "lastimeWatch" (when the last gift was taken, or the
// first start; a stored time, see stored_time.h).
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class GiftManager : public engine::Component {
 public:
  static constexpr int32_t kGiftsPerDay = 5;

  int32_t countAds = 0;  // gifts left today
  static inline engine::Ref<GiftManager> instance;

  void Awake() override;
  void Start() override;

  // Whether a gift is left.
  bool CheckGift() const { return countAds > 0; }
  // Takes one gift (none once the counter is at 0) and restarts the day from now.
  void GetGift();
};

}  // namespace game
