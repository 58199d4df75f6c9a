/*
 * Moves the boss banner through three phases, entering, drifting and leaving, each with its own
 * flag. `ShowBossTips` resets position, flags and timer, so a call during a flight starts it over;
 * `Update` then moves the text object until it hides it.
 */
#include "game/run/boss_tips.h"

#include <utility>

#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace game {

void BossTips::Start() {
  if (!tipsText) tipsText = GetComponentInChildren<engine::Text>(true);
}

void BossTips::ShowBossTips(const std::string& nameText, int32_t textSize) {
  if (!tipsText) tipsText = GetComponentInChildren<engine::Text>(true);
  if (!tipsText) return;
  gameObject()->SetActive(true);
  engine::GameObject* banner = tipsText->gameObject();
  banner->SetActive(true);
  tipsText->set_text(nameText);
  tipsText->fontSize = static_cast<float>(textSize);
  banner->transform()->set_localPosition({kStartX, 0, 0});
  m_Start = true;
  m_Stay = m_End = false;
  timer = kStaySeconds;
}

void BossTips::MoveRight(float distance) {
  engine::Transform* banner = tipsText->transform();
  engine::Vector3 at = banner->localPosition();
  at.x += distance;
  banner->set_localPosition(at);
}

// The entry covers 850 units, about 0.14 s at 6000 per second, and ends by position; the other two
// phases end by timer. The tests are not exclusive, so a phase that ends hands over within the
// same frame.
void BossTips::Update() {
  if (!tipsText) return;
  const float dt = engine::Time::deltaTime();
  if (m_Start) {
    if (tipsText->transform()->localPosition().x < kStayX) {
      MoveRight(kFastSpeed * dt);
    } else {
      m_Start = false;
      m_Stay = true;
    }
  }
  if (m_Stay && !TimedPhase(kDriftSpeed, dt)) {
    m_Stay = false;
    m_End = true;
    timer = kLeaveSeconds;
  }
  if (m_End && !TimedPhase(kFastSpeed, dt)) {
    m_End = false;
    tipsText->gameObject()->SetActive(false);
  }
}

// The frame that takes the timer below 0 still moves the banner; the next call returns false.
bool BossTips::TimedPhase(float speed, float dt) {
  if (timer < 0) return false;
  MoveRight(speed * dt);
  timer -= dt;
  return true;
}

}  // namespace game
