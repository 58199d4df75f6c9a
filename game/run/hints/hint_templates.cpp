/*
 * Builds the hint box and the prompt in code, both as a dark box whose layout group and size
 * fitter follow the label inside. `FittedBox` supplies that shared part; the two builders differ
 * in which axes are fitted and in which object carries the controlling component. Both return with
 * the box hidden.
 */
#include "game/run/hints/hint_templates.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/run/hints/hint.h"
#include "game/run/hints/prompt.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

using engine::Color;
using engine::ContentSizeFitter;
using engine::GameObject;
using ui::Place;

const Color kBox{0, 0, 0, 0.8f};

// A box that lays its label out inside `padding` and fits itself to it (across only when `fitWidth`).
engine::Text* FittedBox(GameObject& box, engine::RectOffset padding, bool fitWidth, float fontSize) {
  auto* group = box.AddComponent<engine::HorizontalLayoutGroup>();
  group->padding = padding;
  group->childAlignment = engine::TextAlign::MiddleCenter;
  auto* fitter = box.AddComponent<ContentSizeFitter>();
  if (fitWidth) fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  engine::Text* label = ui::MakeText("Text", box.transform(), Place::Fill(), "", fontSize);
  label->raycastTarget = false;
  // Wrapping would hold the text to the current width, so a box that grows sideways lets its label
  // run on instead.
  if (fitWidth) label->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
  return label;
}

}  // namespace

GameObject* BuildHintBox(engine::Transform* parent, engine::Vector2 position) {
  // The size given is only a starting value, as the fitter sets both axes from the text.
  engine::Image* image = ui::MakeImage("Hint", parent, Place::Centered(position, {900, 110}), kBox);
  image->raycastTarget = false;
  GameObject* box = image->gameObject();
  // The hint lies over the shop, so pointer events have to pass through it.
  box->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  engine::Text* label = FittedBox(*box, {48, 48, 28, 28}, true, 40);
  auto* hint = box->AddComponent<Hint>();
  // `Hint` sits on the very box it hides, so it gets no updates until `ShowTint` activates the box
  // again.
  hint->m_hintWindow = box;
  hint->m_Text = label->gameObject();
  box->SetActive(false);
  return box;
}

GameObject* BuildPrompt(engine::Transform* parent, float width) {
  GameObject* root = ui::MakeNode("Prompt", parent, Place::Centered({0, 0}, {0, 0}));
  // `Prompt` goes on the root, which stays active while the box below it is hidden.
  root->AddComponent<Prompt>();
  // Here the width is kept and the text wraps within it; only the height of 100 gives way to the
  // fitter.
  engine::Image* image = ui::MakeImage("Box", root->transform(), Place::Centered({0, 0}, {width, 100}), kBox);
  image->raycastTarget = false;
  engine::Text* label = FittedBox(*image->gameObject(), {20, 20, 16, 16}, false, 24);
  label->alignment = engine::TextAlign::UpperLeft;
  image->gameObject()->SetActive(false);
  return root;
}

}  // namespace game
