// Runs layouts. A root canvas lays out everything on it once a frame (in its LateUpdate): each layout root
// (an object with a live layout controller whose parent sets no rectangles) is rebuilt with its subtree, outer
// roots first. The controllers in the engine (layout groups, content size fitters) announce themselves while
// live, and the roots are sorted by their root canvas again only when a controller came or went or a rect
// transform or canvas moved, so a pass visits only its own canvas's layouts; controllers write only what
// changed, so a settled screen costs the arithmetic.
//
// A rebuild of a root, in order: the horizontal inputs of every layout element below it (children first),
// the controllers' widths (self controllers first, then groups, parents before children), then the vertical
// inputs and the heights. The walk goes down through objects with layout elements (inputs) or controllers
// (widths and heights); a controller below a plain object is a root of its own.
#pragma once

namespace engine {

class Component;
class RectTransform;
class Transform;

class LayoutRebuilder {
 public:
  // Lays out `layoutRoot` and its subtree now (after its text changed, say), without waiting for the frame's
  // pass, so the sizes read right after are the new ones. Inactive objects are left alone.
  static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
  // Rebuilds every layout root on the root canvas whose transform is `canvasRoot`: that canvas's frame pass.
  static void RebuildLayoutsUnder(Transform& canvasRoot);
  // Objects moved (a rect transform changed parent, a canvas came or went): the next pass sorts the roots again.
  static void HierarchyChanged();
  // A layout controller component that the frame pass should find registers while it is enabled.
  static void Register(Component* controller);
  static void Unregister(Component* controller);
};

}  // namespace engine
