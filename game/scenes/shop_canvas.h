// The shop object of the loading scene and its canvas: every panel, row, button and label the shop controller
// and the run driver refer to. The canvas is plain for now (coloured panels and labels).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class RectTransform;
}

namespace game {

// Builds the shop object in the current scene: tagged "shopConfig", kept across every scene load, carrying the
// shop controller, the save slot store, the progress files and the music, with the shop canvas under it.
engine::GameObject* BuildShopObject();

// Places the children of a horizontal row left to right in sibling order, centred on the row's middle line.
// When they do not fit side by side they close up and overlap, so the row never spills out of its rectangle.
// Placing a child moves its whole subtree through the rect layout, so the row is laid out again only when its
// children, their widths or the row's width changed, or something else moved a child.
class RowLayout : public engine::Component {
 public:
  float spacing = 10;  // gap between two children that fit
  // A child that keeps its own place, such as a bar's caption over its cards (only compared, never followed).
  const engine::Transform* ignored = nullptr;

  void LateUpdate() override;
  // Lays the row out now.
  void Arrange();

 private:
  struct Placed {
    engine::RectTransform* item;
    float width;  // as placed, scale included
    float left;   // the child's left edge in the row
  };
  // The child's place in the row when it takes one: an active rect transform other than `ignored`.
  engine::RectTransform* Placeable(engine::Transform* child) const;
  bool UpToDate(float rowWidth) const;
  float RowWidth() const;

  std::vector<Placed> placed_;
  float rowWidth_ = 0;
};

}  // namespace game
