// Something a canvas draws: the base of Image and Text. A graphic draws only under a root canvas, in the
// hierarchy walk described in canvas.h, and with raycastTarget it is what pointer events hit.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // A colour multiplied into the draw colour on top of `color`: a Selectable's colour transition sets it, so
  // the graphic's own colour stays what the scene gave it.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  // Null when the object has a plain Transform (it then draws as an empty rectangle at its position).
  RectTransform* rectTransform() const;

  // Adds this graphic's commands. screenRect is its rectangle in output pixels (y down), alpha the product of
  // the CanvasGroup alphas above, pixelsPerUnit the output pixels per canvas unit at this object (the canvas
  // scale times the localScales above), for sizes such as a font size.
  virtual void Populate(DrawList& out, RectF screenRect, float alpha, float pixelsPerUnit) = 0;

 protected:
  // color x tint, with the group alpha multiplied in.
  Color DrawColor(float alpha) const;

 private:
  Color tint_ = Color::white();
};

}  // namespace engine
