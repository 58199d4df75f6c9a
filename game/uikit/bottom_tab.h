// One tab of the bottom bar: a button with an icon, a name shown only while the tab is active, and a badge for
// what waits behind it. Activating a tab lifts and enlarges its icon and gives its button the active plate; a
// locked tab shows the lock and cannot be pressed. A press selects it and tells whoever registered (its bar).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/event.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game::wjq::UI {

enum class NotificationType : int32_t { None = 0, Default = 1, LevelUp = 2, HigherRarity = 3 };

class BottomTab : public engine::Component {
 public:
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Image> notiImg;  // the badge
  engine::Vector2 sizeDeltaNormal;     // the button image's size while inactive
  engine::Vector2 sizeDeltaActive;     // and while active
  std::vector<std::string> bgSprites;  // the button's plate: 0 normal, 1 active
  engine::Ref<engine::Text> tabName;
  std::vector<std::string> notiSprs;   // the badge per notification type, from Default on
  UI::NotificationType _notificationType = UI::NotificationType::None;
  bool isActive = false;
  std::function<void(BottomTab*)> callback;  // told when a press selects the tab
  engine::Event<> selectEvent;               // for a screen's own listeners; the tab does not raise it
  std::string _originalIcon;                 // the icon's sprite while unlocked, taken when it wakes
  bool isUnlocked = false;

  static constexpr const char* kLockedIcon = "UI_icon_lock_main";

  engine::Image* NotiImg() const { return notiImg.get(); }
  UI::NotificationType NotificationType() const { return _notificationType; }
  // None hides the badge; another type shows its entry of notiSprs (a type past the list hides it).
  void set_NotificationType(UI::NotificationType type);
  bool IsActive() const { return isActive; }
  void set_IsActive(bool on);
  bool IsUnlocked() const { return isUnlocked; }
  void set_IsUnlocked(bool unlocked);

  void RegisterPanel(std::function<void(BottomTab*)> action);
  // Activates the tab and tells the callback; nothing when it is active already.
  void Select();
  void UnSelect();
  void OnCheckUnlock();

  // Done when a scene builder adds the tab: the button on its own object is the tab's.
  void OnAdded();
  void Awake() override;
  void Start() override;
  bool takesUpdates() const override { return false; }

 private:
  engine::Image* ButtonImage() const;
  // The button's plate and size for the state.
  void DressButton(size_t plate, engine::Vector2 size);
};

}  // namespace game::wjq::UI
