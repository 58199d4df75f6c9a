// The shop object of the loading scene and its canvas: every panel, row, button and label the shop controller
// and the run driver refer to. The canvas is plain for now (coloured panels and labels).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// Builds the shop object in the current scene: tagged "shopConfig", kept across every scene load, carrying the
// shop controller, the save slot store, the progress files and the music, with the shop canvas under it.
engine::GameObject* BuildShopObject();

// Places the children of a horizontal row left to right in sibling order, centred on the row's middle line.
// When they do not fit side by side they close up and overlap, so the row never spills out of its rectangle.
class RowLayout : public engine::Component {
 public:
  float spacing = 10;  // gap between two children that fit

  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace game
