#include "game/run/count_down.h"

#include <cstdio>

#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace game {

void CountDown::Start() {
  textTime = GetComponent<engine::Text>();
  initialTime = static_cast<int32_t>(engine::Time::time());
  countTime = kSeconds;
  nowTime = engine::Time::time();
}

void CountDown::Update() {
  if (engine::Time::time() - nowTime < 1 || countTime <= 0) return;
  --countTime;
  if (textTime) textTime->set_text(Format(countTime));
  nowTime += 1;  // exactly one second on, so the steps do not drift with the frame length
}

std::string CountDown::Format(int32_t seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

}  // namespace game
