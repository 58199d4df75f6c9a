/*
 * Runs one hint box from a single countdown: `ShowTint` fills the box and sets `timer`, and
 * `Update` fades and finally hides it.
 */
#include "game/run/hints/hint.h"

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

namespace {

void RebuildLayout(engine::GameObject* go) {
  if (auto* rect = go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr)
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace

void Hint::Start() { TakeParts(); }

void Hint::TakeParts() {
  if (!canvasGroup && m_hintWindow) canvasGroup = m_hintWindow->GetComponent<engine::CanvasGroup>();
  if (!text && m_Text) text = m_Text->GetComponent<engine::Text>();
}

void Hint::ShowTint(const std::string& hintText, float seconds) {
  // Parts are taken here as well, since a box that begins hidden may be shown before its `Start`
  // has run.
  TakeParts();
  if (m_hintWindow) m_hintWindow->SetActive(true);
  if (canvasGroup) canvasGroup->alpha = 1;
  if (text) text->set_text(hintText);
  // The label goes first, because the box takes its size from it.
  RebuildLayout(m_Text.get());
  RebuildLayout(m_hintWindow.get());
  timer = seconds;
}

void Hint::Update() {
  if (timer <= 0) return;
  const float dt = engine::Time::deltaTime();
  // A hint shorter than the fade starts fading at once and never reaches zero: 0.4 s ends near
  // alpha 0.5.
  if (timer <= kFadeSeconds && canvasGroup) canvasGroup->alpha -= kFadePerSecond * dt;
  timer -= dt;
  if (timer <= 0 && m_hintWindow) m_hintWindow->SetActive(false);
}

}  // namespace game
