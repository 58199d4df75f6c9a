#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/font_library.h"
#include "engine/render/text_layout.h"
#include "engine/render/utf8.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool Printable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }
bool Digit(char32_t c) { return c >= U'0' && c <= U'9'; }

std::size_t CodePoints(std::string_view text) { return DecodeUtf8(text).size(); }

// Byte offset of code point `index` (the end for an index past the last).
std::size_t ByteOffset(std::string_view text, std::size_t index) {
  const std::vector<DecodedCodePoint> points = DecodeUtf8(text);
  return index < points.size() ? points[index].offset : text.size();
}

}  // namespace

void InputField::set_text(std::string value) { ChangeText(std::move(value), true); }

void InputField::SetTextWithoutNotify(std::string value) { ChangeText(std::move(value), false); }

void InputField::ChangeText(std::string value, bool notify) {
  const std::string before = text_;
  text_.clear();
  caret_ = 0;
  Insert(value);  // what typing it would give
  if (notify && text_ != before) onValueChanged.Invoke(text_);
  Show();
}

void InputField::set_caretPosition(std::size_t position) {
  caret_ = std::min(position, CodePoints(text_));
  blinkStart_ = Time::unscaledTime();
  Show();
}

bool InputField::Insert(const std::string& typed) {
  std::size_t count = CodePoints(text_);
  std::size_t caret = caret_;
  const std::size_t at = ByteOffset(text_, caret_);
  // The text after the caret stays as it is: a minus there takes no digit nor minus before it.
  const bool minusAhead = at < text_.size() && text_[at] == '-';
  // What is taken goes in at once: a long paste costs one pass over the text, not one per character.
  std::string taken;
  for (const DecodedCodePoint& c : DecodeUtf8(typed)) {
    if (characterLimit != 0 && count >= characterLimit) break;
    if (Utf8SequenceLength(typed, c.offset) == 0 || !Printable(c.value)) continue;
    if (contentType == ContentType::IntegerNumber) {
      // Digits anywhere but before a minus; one minus, at the start.
      const bool minusOk = c.value == U'-' && caret == 0 && !minusAhead;
      if (!(Digit(c.value) && !minusAhead) && !minusOk) continue;
    }
    taken.append(typed, c.offset, c.length);
    ++caret;
    ++count;
  }
  if (taken.empty()) return false;
  text_.insert(at, taken);
  caret_ = caret;
  return true;
}

bool InputField::Erase(bool beforeCaret) {
  const std::vector<DecodedCodePoint> points = DecodeUtf8(text_);
  if (beforeCaret ? caret_ == 0 : caret_ >= points.size()) return false;
  if (beforeCaret) --caret_;
  const DecodedCodePoint& gone = points[caret_];
  text_.erase(gone.offset, gone.length);
  return true;
}

void InputField::ActivateInputField() {
  if (EventSystem* es = EventSystem::current()) {
    es->SetSelectedGameObject(gameObject());
  } else {
    BeginEdit();
  }
}

void InputField::DeactivateInputField() {
  EventSystem* es = EventSystem::current();
  if (es && es->currentSelectedGameObject() == gameObject()) {
    es->SetSelectedGameObject(nullptr);  // deselects, which ends the edit
  } else {
    EndEdit();
  }
}

void InputField::OnSelect(BaseEventData&) { BeginEdit(); }

void InputField::OnDeselect(BaseEventData&) { EndEdit(); }

void InputField::BeginEdit() {
  if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  textBeforeEdit_ = text_;
  caret_ = CodePoints(text_);
  blinkStart_ = Time::unscaledTime();
  Show();
  Input::StartTextInput(Caret() ? Caret()->rectTransform()->GetScreenRect() : RectF{});
}

void InputField::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  Input::StopTextInput();
  Show();
  onEndEdit.Invoke(text_);
}

void InputField::Update() {
  Selectable::Update();
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  HandleKeys();
}

void InputField::HandleKeys() {
  if (Input::GetKeyDown(keys::Return) || Input::GetKeyDown(keys::KeypadEnter)) {
    onSubmit.Invoke(text_);
    DeactivateInputField();
    return;
  }
  if (Input::GetKeyDown(keys::Escape)) {
    ChangeText(textBeforeEdit_, true);  // the edit is taken back
    DeactivateInputField();
    return;
  }
  const std::string before = text_;
  const std::size_t caretBefore = caret_;
  const std::string compositionBefore = composition_;
  composition_ = Input::compositionString();
  // While the input method composes, the editing keys are its own.
  if (composition_.empty()) {
    if (Input::GetKeyDownOrRepeat(keys::Backspace)) Erase(true);
    if (Input::GetKeyDownOrRepeat(keys::Delete)) Erase(false);
    if (Input::GetKeyDownOrRepeat(keys::Left) && caret_ > 0) --caret_;
    if (Input::GetKeyDownOrRepeat(keys::Right) && caret_ < CodePoints(text_)) ++caret_;
    if (Input::GetKeyDown(keys::Home)) caret_ = 0;
    if (Input::GetKeyDown(keys::End)) caret_ = CodePoints(text_);
  }
  Insert(Input::inputString());
  if (text_ != before || caret_ != caretBefore) blinkStart_ = Time::unscaledTime();
  if (text_ != before) onValueChanged.Invoke(text_);
  // The shown stretch is measured again only after a change; between changes the caret only blinks.
  if (text_ != before || caret_ != caretBefore || composition_ != compositionBefore) {
    Show();
  } else {
    PlaceCaret();
  }
  if (Image* caret = Caret()) Input::StartTextInput(caret->rectTransform()->GetScreenRect());
}

void InputField::OnDisable() {
  if (focused_) DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Show() {
  if (Text* label = textComponent.get()) {
    label->supportRichText = false;                                  // what is typed shows as typed, markup included
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;  // one line
    std::string full = text_;
    full.insert(ByteOffset(full, caret_), composition_);
    label->set_text(VisiblePart(*label, full, caret_ + CodePoints(composition_)));
  }
  if (Graphic* hint = placeholder.get()) hint->set_enabled(text_.empty() && composition_.empty());
  PlaceCaret();
}

std::string InputField::VisiblePart(const Text& label, const std::string& full, std::size_t caretIndex) {
  const RectTransform* box = label.rectTransform();
  if (!box) return full;
  if (!focused_) caretIndex = drawStart_ = 0;  // at rest the field shows its text from the start
  const float room = box->rect().w - caretWidth;
  const std::size_t count = CodePoints(full);
  auto width = [&](std::size_t from, std::size_t to) {
    const std::size_t at = ByteOffset(full, from);
    return Width(label, std::string_view(full).substr(at, ByteOffset(full, to) - at));
  };
  // A text wider than the box shows the stretch around the caret: the start follows the caret left and
  // right, and comes back left as far as the rest of the text then fits.
  drawStart_ = std::min(drawStart_, caretIndex);
  while (drawStart_ < caretIndex && width(drawStart_, caretIndex) > room) ++drawStart_;
  while (drawStart_ > 0 && width(drawStart_ - 1, count) <= room) --drawStart_;
  std::size_t drawEnd = std::max(caretIndex, drawStart_);
  while (drawEnd < count && width(drawStart_, drawEnd + 1) <= room) ++drawEnd;
  const std::size_t from = ByteOffset(full, drawStart_);
  return full.substr(from, ByteOffset(full, drawEnd) - from);
}

Image* InputField::Caret() {
  if (Image* caret = caretImage_.get()) return caret;
  Text* label = textComponent.get();
  if (!label || !focused_) return nullptr;
  GameObject* go = GameObject::CreateWith<RectTransform>("Caret", label->gameObject()->transform());
  auto* rect = static_cast<RectTransform*>(go->transform());
  rect->SetAnchors({0, 0}, {0, 0});
  Image* caret = go->AddComponent<Image>();
  caret->raycastTarget = false;
  caretImage_ = caret;
  caretPlacedFor_.valid = false;  // a new caret has no place yet
  return caret;
}

TextGenerationSettings InputField::MeasureSettings(const Text& label) const {
  const RectF r = label.rectTransform() ? label.rectTransform()->rect() : RectF{};
  TextGenerationSettings settings = label.GetGenerationSettings({r.w, r.h});
  settings.richText = false;
  settings.wrap = false;
  settings.resizeTextForBestFit = false;
  return settings;
}

float InputField::Width(const Text& label, std::string_view text) {
  return text.empty() ? 0 : caretMeasure_.GetPreferredWidth(std::string(text), MeasureSettings(label));
}

float InputField::ShownTextX(const Text& label, std::size_t byte) {
  const std::string& shown = label.text();
  const float box = label.rectTransform() ? label.rectTransform()->rect().w : 0;
  return HorizontalAnchor(label.alignment) * (box - Width(label, shown)) +
         Width(label, std::string_view(shown).substr(0, byte));
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  Text* label = textComponent.get();
  RectTransform* box = label ? label->rectTransform() : nullptr;
  // The press selected the field first; it then puts the caret at the character boundary nearest to it.
  if (!focused_ || !composition_.empty() || !box) return;
  const RectF onScreen = box->GetScreenRect();
  if (onScreen.w <= 0) return;
  const float x = (eventData.position.x - onScreen.x) * box->rect().w / onScreen.w;
  const std::string& shown = label->text();  // the part of the text in view, from drawStart_
  const std::size_t count = CodePoints(shown);
  std::size_t nearest = 0;
  float nearestDistance = std::abs(ShownTextX(*label, 0) - x);
  for (std::size_t i = 1; i <= count; ++i) {
    const float distance = std::abs(ShownTextX(*label, ByteOffset(shown, i)) - x);
    if (distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  set_caretPosition(drawStart_ + nearest);
}

void InputField::PlaceCaret() {
  Image* caret = Caret();
  Text* label = textComponent.get();
  if (!caret || !label) return;
  const float sinceEdit = Time::unscaledTime() - blinkStart_;
  const bool blinkOn = caretBlinkRate <= 0 || std::fmod(sinceEdit * caretBlinkRate, 1.0f) < 0.5f;
  caret->set_enabled(focused_ && blinkOn);
  caret->color = caretColor;
  RectTransform* box = label->rectTransform();
  if (!box) return;
  // The caret stands after the typed text and the composition before it, on the label's one line. Its place
  // takes layouts of the shown text: it is measured again only when what it depends on changed, not on the
  // frames that only blink it.
  const std::size_t caretInView = caret_ + CodePoints(composition_) - drawStart_;
  const TextGenerationSettings settings = MeasureSettings(*label);
  const RectF r = box->rect();
  CaretPlace& placed = caretPlacedFor_;
  if (placed.valid && placed.shown == label->text() && placed.index == caretInView && placed.settings == settings &&
      placed.alignment == label->alignment && placed.width == caretWidth)
    return;
  placed = {true, label->text(), caretInView, settings, label->alignment, caretWidth};
  const float x = ShownTextX(*label, ByteOffset(label->text(), caretInView));
  caretMeasure_.Populate(label->text(), settings);
  const float lineHeight = caretMeasure_.layout().lineHeight / std::max(settings.pixelsPerUnit, 1e-6f);
  const float y = r.h - VerticalAnchor(label->alignment) * (r.h - lineHeight) - lineHeight / 2;
  RectTransform* rect = caret->rectTransform();
  rect->set_sizeDelta({caretWidth, lineHeight});
  rect->set_anchoredPosition({x, y});
}

}  // namespace engine
