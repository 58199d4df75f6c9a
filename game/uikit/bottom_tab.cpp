/*
 * Drives the look and selection of one tab. A click goes through the listener added in Start to
 * Select, which activates the tab and then calls the registered callback. The setters store their
 * state before touching widgets, so a tab lacking an icon, badge or label still keeps its flags.
 * Plate, size and pressability depend on _button, which OnAdded finds, so it must be set before
 * Awake.
 */
#include "game/uikit/bottom_tab.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/tween.h"

namespace game::wjq::UI {

namespace {
constexpr float kIconSeconds = 0.1f;
constexpr engine::Vector3 kActiveIconPosition{0, 150, 0};
constexpr engine::Vector3 kNormalIconPosition{0, 90, 0};
constexpr float kActiveIconScale = 1.5f;
constexpr float kNormalIconScale = 0.9f;
constexpr size_t kNormalPlate = 0;
constexpr size_t kActivePlate = 1;
}  // namespace

void BottomTab::set_NotificationType(UI::NotificationType type) {
  _notificationType = type;
  if (!notiImg) return;
  const auto value = static_cast<int32_t>(type);
  if (value == 0) {
    notiImg->gameObject()->SetActive(false);
    return;
  }
  // Types count from 1 and sprites from 0: LevelUp (2) needs at least two entries and shows
  // notiSprs[1].
  const bool hasSprite = value > 0 && static_cast<size_t>(value) <= notiSprs.size();
  if (!hasSprite) engine::Debug::LogWarning("A tab has no badge for notification type " + std::to_string(value));
  notiImg->gameObject()->SetActive(hasSprite);
  if (hasSprite) notiImg->sprite = notiSprs[static_cast<size_t>(value) - 1];
}

void BottomTab::set_IsActive(bool on) {
  isActive = on;
  if (tabName) tabName->gameObject()->SetActive(on);
  DressButton(on ? kActivePlate : kNormalPlate, on ? sizeDeltaActive : sizeDeltaNormal);
  if (!icon) return;
  engine::Transform& shown = *icon->transform();
  engine::Tweens::LocalMoveTo(shown, on ? kActiveIconPosition : kNormalIconPosition, kIconSeconds);
  engine::Tweens::ScaleTo(shown, on ? kActiveIconScale : kNormalIconScale, kIconSeconds);
}

void BottomTab::set_IsUnlocked(bool unlocked) {
  isUnlocked = unlocked;
  if (icon) icon->sprite = unlocked ? _originalIcon : kLockedIcon;
  if (_button) _button->interactable = unlocked;
}

void BottomTab::RegisterPanel(std::function<void(BottomTab*)> action) { callback = std::move(action); }

void BottomTab::Select() {
  if (isActive) return;
  // Activated first, so the callback sees an active tab.
  set_IsActive(true);
  if (callback) callback(this);
}

void BottomTab::UnSelect() { set_IsActive(false); }

void BottomTab::OnCheckUnlock() { set_IsUnlocked(true); }

void BottomTab::OnAdded() { _button = GetComponent<engine::Button>(); }

void BottomTab::Awake() {
  // Must be read before set_IsUnlocked(true) below, which writes _originalIcon back to the icon.
  if (icon) _originalIcon = icon->sprite;
  if (engine::Image* plate = ButtonImage(); plate && !bgSprites.empty()) plate->sprite = bgSprites[kNormalPlate];
  set_IsUnlocked(true);
}

void BottomTab::Start() {
  // The listener holds a Ref and checks it, so a click after the tab is gone does nothing.
  if (_button)
    _button->onClick.AddListener([tab = engine::Ref<BottomTab>(this)] {
      if (tab) tab->Select();
    });
}

engine::Image* BottomTab::ButtonImage() const {
  if (!_button) return nullptr;
  // The button's target graphic wins if it is an Image; otherwise the Image on the button's object
  // is used.
  if (auto* image = dynamic_cast<engine::Image*>(_button->targetGraphic.get())) return image;
  return _button->GetComponent<engine::Image>();
}

void BottomTab::DressButton(size_t plate, engine::Vector2 size) {
  engine::Image* image = ButtonImage();
  if (!image) return;
  if (plate < bgSprites.size()) image->sprite = bgSprites[plate];
  if (auto* rect = dynamic_cast<engine::RectTransform*>(image->transform())) rect->set_sizeDelta(size);
}

}  // namespace game::wjq::UI
