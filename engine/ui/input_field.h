// A one-line text input: a click gives it the keyboard, then the text typed each frame (Input::inputString) is
// added at the end and Backspace takes the last character away, until Return or Escape, or another field is
// clicked. Only well-formed, printable UTF-8 is taken, up to characterLimit characters. The text shows in
// textComponent.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  Ref<Text> textComponent;
  std::size_t characterLimit = 64;  // 0: no limit

  const std::string& text() const { return text_; }
  void set_text(std::string value);
  bool isFocused() const;

  void OnPointerClick(PointerEventData& eventData) override;
  void Update() override;
  void OnDisable() override;

 private:
  void Show();
  std::string text_;
};

}  // namespace engine
