/*
 * Keeps a chosen index in step with the caption, and builds the open list anew on each Show. Show
 * puts a full-canvas blocker and then a masked, scrolling list under the canvas, with one button
 * per option. A click on a row closes the list and sets the value, while the blocker, Escape or
 * disabling the control only closes it. Hide is the common way out, and shown_ tracks the
 * dropdowns whose list is open so that EscapeClosesAList can consult them.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {

namespace {

// The cast is unchecked, so pass only objects made by MakeRect, whose transform is a
// RectTransform.
RectTransform* RectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* MakeRect(const std::string& name, Transform* parent) {
  return GameObject::CreateWith<RectTransform>(name, parent);
}

}  // namespace

void Dropdown::set_value(int index) { Set(index, true); }

void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

// With three options, 7 becomes 2; with none, last is -1 and the index becomes 0. The caption is
// refreshed even when the index stays the same, and listeners run last, so they see the new state.
void Dropdown::Set(int index, bool notify) {
  const int last = static_cast<int>(options.size()) - 1;
  index = std::clamp(index, 0, std::max(last, 0));
  const bool changed = index != value_;
  value_ = index;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // An empty option list fails this test even at index 0, which blanks the caption and switches
  // its image off.
  const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
  if (Text* caption = captionText.get()) caption->set_text(has ? options[static_cast<size_t>(value_)].text : "");
  if (Image* image = captionImage.get()) {
    image->sprite = has ? options[static_cast<size_t>(value_)].image : "";
    image->set_enabled(!image->sprite.empty());
  }
}

// The index is left alone and nobody is notified; after ClearOptions it is 0, so the first option
// added becomes the one shown.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& newOptions) {
  options.insert(options.end(), newOptions.begin(), newOptions.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  if (isExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (isExpanded() || options.empty()) return;
  auto* own = dynamic_cast<RectTransform*>(gameObject()->transform());
  Canvas* canvas = own ? own->canvas() : nullptr;
  if (!canvas) return;
  Transform* root = canvas->gameObject()->transform();

  // The blocker covers the canvas under the list, so a click beside the list closes it and reaches nothing else.
  GameObject* blocker = MakeRect("Blocker", root);
  RectOf(blocker)->Stretch();
  blocker->AddComponent<Image>()->color = Color::clear();
  auto* close = blocker->AddComponent<Button>();
  close->transition = Transition::None;
  // The blocker hangs under the canvas, not under the dropdown, so it may outlive it; the Ref lets
  // the listener notice that.
  close->onClick.AddListener([self = Ref<Dropdown>(this)] {
    if (self) self->Hide();
  });
  blocker_ = blocker;

  // The list is the canvas's last child, so it draws and takes hits over everything else on it. It opens
  // below the control, or above when there is more room there; as many rows show as fit, the rest scroll.
  const RectF at = own->GetCanvasRect();
  const float canvasHeight = canvas->RootFrame().rectSize.y;
  const int count = static_cast<int>(options.size());
  const float rowHeight = listStyle.itemHeight;
  // Canvas y grows upward, so at.y is the room below. On a canvas 1080 high, a control at y 100
  // and 30 high has 100 below and 950 above. Ten rows of 40 need 400, so the list opens upward; 23
  // would fit, clamped to 10. At least one row shows even when none fits.
  const float below = at.y, above = canvasHeight - (at.y + at.h);
  const bool down = below >= static_cast<float>(count) * rowHeight || below >= above;
  const int fitting = static_cast<int>((down ? below : above) / rowHeight);
  const int shown = std::clamp(fitting, 1, count);
  GameObject* list = MakeRect("Dropdown List", root);
  RectTransform* rect = RectOf(list);
  rect->SetAnchors({0, 0}, {0, 0});
  // The pivot is the edge that touches the control, the list's top when opening down and its
  // bottom when opening up, so the list grows away from it.
  rect->set_pivot({0, down ? 1.0f : 0.0f});
  rect->set_sizeDelta({at.w, rowHeight * static_cast<float>(shown)});
  rect->set_anchoredPosition({at.x, down ? at.y : at.y + at.h});
  list->AddComponent<Image>()->color = listStyle.background;
  list->AddComponent<RectMask2D>();
  GameObject* content = MakeRect("Content", list->transform());
  RectTransform* contentRect = RectOf(content);
  // The content hangs from the list's top edge, so moving it up scrolls down. With ten options,
  // four shown and option 8 chosen, it moves up min(8, 6) = 6 rows, which leaves the last four in
  // view.
  contentRect->SetAnchors({0, 1}, {1, 1});
  contentRect->set_pivot({0.5f, 1});
  contentRect->set_sizeDelta({0, rowHeight * static_cast<float>(count)});
  // The chosen option at the top of the view, as far as the list goes.
  contentRect->set_anchoredPosition({0, rowHeight * static_cast<float>(std::min(value_, count - shown))});
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->content = contentRect;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = rowHeight;
  for (int i = 0; i < count; ++i) BuildItem(*contentRect, i);
  list_ = list;
  shown_.push_back(this);
  content_ = content;
}

void Dropdown::BuildItem(Transform& content, int index) {
  const float itemHeight = listStyle.itemHeight;
  const OptionData& option = options[static_cast<size_t>(index)];
  GameObject* item = MakeRect("Item " + std::to_string(index) + ": " + option.text, &content);
  RectTransform* rect = RectOf(item);
  rect->SetAnchors({0, 1}, {1, 1});
  rect->set_pivot({0.5f, 1});
  rect->set_sizeDelta({0, itemHeight});
  // Rows stack down from the content's top: at height 40, row 3 sits at -120.
  rect->set_anchoredPosition({0, -itemHeight * static_cast<float>(index)});
  item->AddComponent<Image>()->color = index == value_ ? listStyle.chosenItem : listStyle.item;
  item->AddComponent<Button>()->onClick.AddListener([self = Ref<Dropdown>(this), index] {
    if (!self) return;
    // Closing first means onValueChanged listeners find the list already gone and may open it
    // again. Picking the current option closes the list without notifying.
    self->Hide();
    self->set_value(index);
  });

  GameObject* label = MakeRect("Text", item->transform());
  RectOf(label)->Stretch();
  RectOf(label)->set_offsetMin({listStyle.fontSize * 0.5f, 0});
  auto* text = label->AddComponent<Text>();
  text->set_text(option.text);
  text->fontSize = std::min(listStyle.fontSize, itemHeight * 0.8f);
  text->color = listStyle.text;
  text->alignment = TextAlign::MiddleLeft;
  // Keeps the label out of Canvas::Raycast, so the row's own Image is what gets hit.
  text->raycastTarget = false;
  if (Text* caption = captionText.get()) text->language = caption->language;
}

std::vector<GameObject*> Dropdown::listItems() const {
  std::vector<GameObject*> items;
  if (GameObject* content = content_.get())
    for (int i = 0; i < content->transform()->childCount(); ++i)
      items.push_back(content->transform()->GetChild(i)->gameObject());
  return items;
}

void Dropdown::Update() {
  Selectable::Update();
  if (!isExpanded() || !Input::GetKeyDown(keys::Escape)) return;
  // Stamped because Hide takes this dropdown out of shown_; without it, code asking later in the
  // frame would not learn that Escape was used here.
  escapeClosedFrame_ = Time::frameCount();
  Hide();
}

// Gives the same answer before and after the Update that closes the list: before, an open dropdown
// is found in shown_; after, the frame stamp matches.
bool Dropdown::EscapeClosesAList() {
  if (!Input::GetKeyDown(keys::Escape)) return false;
  return escapeClosedFrame_ == Time::frameCount() ||
         std::any_of(shown_.begin(), shown_.end(), [](const Dropdown* d) { return d->isExpanded(); });
}

// Does nothing when already closed. content_ is only reset, since the content is a child of the
// list and goes with it.
void Dropdown::Hide() {
  std::erase(shown_, this);
  content_.reset();
  for (Ref<GameObject>* part : {&list_, &blocker_}) {
    if (GameObject* go = part->get()) Object::Destroy(go);
    part->reset();
  }
}

void Dropdown::OnDisable() {
  // The list and blocker are not children of this object, so disabling it would otherwise leave
  // them on the canvas.
  Hide();
  Selectable::OnDisable();
}

// shown_ holds raw pointers, which EscapeClosesAList would follow after this object is gone.
Dropdown::~Dropdown() { std::erase(shown_, this); }

}  // namespace engine
