#include "engine/ui/input_field.h"

#include "engine/core/input.h"
#include "engine/render/utf8.h"

namespace engine {

namespace {

// The field that has the keyboard: one at a time.
Ref<InputField>& Focused() {
  static Ref<InputField> focused;
  return focused;
}

std::size_t CharacterCount(std::string_view text) { return DecodeUtf8(text).size(); }

bool Printable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

}  // namespace

void InputField::set_text(std::string value) {
  text_ = std::move(value);
  Show();
}

bool InputField::isFocused() const { return Focused().get() == this; }

void InputField::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) Focused() = Ref<InputField>(this);
}

void InputField::Update() {
  Selectable::Update();
  if (!isFocused()) return;
  if (!IsInteractable() || Input::GetKeyDown(keys::Return) || Input::GetKeyDown(keys::Escape)) {
    Focused() = {};
    return;
  }
  bool changed = false;
  if (Input::GetKeyDown(keys::Backspace) && !text_.empty()) {
    text_.erase(DecodeUtf8(text_).back().offset);
    changed = true;
  }
  const std::string& typed = Input::inputString();
  std::size_t count = CharacterCount(text_);
  for (const DecodedCodePoint& c : DecodeUtf8(typed)) {
    if (characterLimit != 0 && count >= characterLimit) break;
    if (Utf8SequenceLength(typed, c.offset) == 0 || !Printable(c.value)) continue;
    text_.append(typed, c.offset, c.length);
    ++count;
    changed = true;
  }
  if (changed) Show();
}

void InputField::OnDisable() {
  if (isFocused()) Focused() = {};
  Selectable::OnDisable();
}

void InputField::Show() {
  if (textComponent) textComponent->set_text(text_);
}

}  // namespace engine
