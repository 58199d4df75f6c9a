// A drop-down list: the caption shows the chosen option; a click opens the list of every option under the
// control (drawn over the rest of its canvas, the chosen one marked), a click on an option picks it, closes the
// list and announces the index through onValueChanged; a click anywhere else closes the list. The list opens
// above the control when there is more room there; it shows as many rows as fit, starting at the chosen one,
// and scrolls through the rest (wheel or drag). Options are plain texts (with an optional sprite name shown in
// captionImage).
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::string image;  // sprite name, may be empty
  };

  // How the opened list looks, in canvas units.
  struct ListStyle {
    float itemHeight = 40;
    float fontSize = 24;
    Color background{0.12f, 0.12f, 0.14f, 0.96f};
    Color item{0.2f, 0.2f, 0.24f, 1};
    Color chosenItem{0.32f, 0.42f, 0.62f, 1};
    Color text = Color::white();
  };

  Ref<Text> captionText;
  Ref<Image> captionImage;
  std::vector<OptionData> options;
  ListStyle listStyle;
  Event<int> onValueChanged;

  int value() const { return value_; }
  // Clamped to the options; shows the caption and announces a change.
  void set_value(int index);
  void SetValueWithoutNotify(int index);
  // Shows the chosen option in the caption again (after the options were edited).
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& newOptions);
  void ClearOptions();

  // Opens / closes the list.
  void Show();
  void Hide();
  bool isExpanded() const { return static_cast<bool>(list_); }
  // Escape closes an open list. A screen's own Escape (closing its window) asks this first, so that one press
  // closes only the list, whichever of the two runs first in the frame.
  static bool EscapeClosesAList();
  // The opened list's option rows in order (empty while closed), for tests and tools.
  std::vector<GameObject*> listItems() const;

  void OnPointerClick(PointerEventData& eventData) override;
  void Update() override;
  void OnDisable() override;
  ~Dropdown() override;

 private:
  void Set(int index, bool notify);
  void BuildItem(Transform& content, int index);

  int value_ = 0;
  static inline std::vector<const Dropdown*> shown_;  // the dropdowns whose list was opened and not yet hidden
  static inline int64_t escapeClosedFrame_ = -1;       // the frame an Escape press last closed a list
  Ref<GameObject> blocker_;  // takes the clicks outside the list while it is open
  Ref<GameObject> list_;
  Ref<GameObject> content_;  // the rows, scrolled inside the list
};

}  // namespace engine
