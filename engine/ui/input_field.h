// A one-line text input. Selecting it (a press on it, or ActivateInputField) gives it the keyboard: while it
// has it the platform's text input is on (so an input method composes any language's characters; the text
// being composed shows at the caret until it is committed), every typed or pasted character is inserted at
// the caret, Backspace and Delete take one code point before or after it, Left/Right/Home/End and a press on
// the text move it, Return submits (onSubmit, then onEndEdit) and Escape gives the text back as it was when
// editing began (onEndEdit). Losing the selection ends the edit too (onEndEdit). Only printable characters
// are taken, up to characterLimit code points, and with contentType IntegerNumber only digits and one leading
// minus. onValueChanged follows every change of the text. The text shows in textComponent (as typed: markup
// is not read) on one line, the stretch around the caret when it is wider than the label; the placeholder
// shows while the text is empty, and a blinking caret while the field has the keyboard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/render/text_layout.h"
#include "engine/ui/event.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
 public:
  enum class ContentType { Standard, IntegerNumber };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  std::size_t characterLimit = 0;  // code points; 0: no limit
  ContentType contentType = ContentType::Standard;
  Color caretColor{0.1f, 0.1f, 0.1f, 1};
  float caretWidth = 2;          // canvas units
  float caretBlinkRate = 0.85f;  // blinks per second; 0 keeps it on
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  Event<std::string> onSubmit;

  const std::string& text() const { return text_; }
  // Takes what the field would take if it were typed (content type, limit); announces a change.
  void set_text(std::string value);
  void SetTextWithoutNotify(std::string value);
  bool isFocused() const { return focused_; }
  // Caret place in code points from the start.
  std::size_t caretPosition() const { return caret_; }
  void set_caretPosition(std::size_t position);
  // Text being composed by the input method, not part of text() yet.
  const std::string& compositionString() const { return composition_; }

  // Takes / gives back the keyboard through the event system's selection.
  void ActivateInputField();
  void DeactivateInputField();

  // A press on the text puts the caret where it landed.
  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;
  void Update() override;
  void OnDisable() override;

 private:
  void BeginEdit();
  void EndEdit();
  // Inserts typed text at the caret, filtered; true when something was taken.
  bool Insert(const std::string& typed);
  bool Erase(bool beforeCaret);
  void ChangeText(std::string value, bool notify);
  void HandleKeys();
  void Show();
  void PlaceCaret();
  TextGenerationSettings MeasureSettings(const Text& label) const;
  // Where a byte of the label's shown text begins, in canvas units from the label's left edge.
  float ShownTextX(const Text& label, std::size_t byte);
  float Width(const Text& label, std::string_view text);
  // The part of `full` (the text with the composition) that fits the label with the caret in view.
  std::string VisiblePart(const Text& label, const std::string& full, std::size_t caretIndex);
  Image* Caret();

  // What the caret was last placed for (the text in view, the caret's index in it, how the label lays it out,
  // the caret's width).
  struct CaretPlace {
    bool valid = false;
    std::string shown;
    std::size_t index = 0;
    TextGenerationSettings settings;
    TextAlign alignment = TextAlign::UpperLeft;
    float width = 0;
  };

  std::string text_;
  std::string composition_;
  std::string textBeforeEdit_;
  std::size_t caret_ = 0;
  std::size_t drawStart_ = 0;  // first code point in view
  bool focused_ = false;
  float blinkStart_ = 0;
  Ref<Image> caretImage_;
  TextGenerator caretMeasure_;
  CaretPlace caretPlacedFor_;
};

}  // namespace engine
