// One frame's drawing, as an ordered list of 2D commands in output pixels (origin top left, y down).
// The world camera and the UI canvas fill it; a backend draws it in order. The same list is built whether
// the frame goes to a window, to a software surface or nowhere at all.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Texture;

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool operator==(const RectF&) const = default;
};

enum class DrawShape { Rect, RectOutline, Ellipse, Line, Text, Sprite, Polygon };

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                       LowerLeft, LowerCenter, LowerRight };

// How a stretch of text is drawn. Without a colour of its own it takes the command's colour.
struct TextStyle {
  bool bold = false;
  bool colored = false;
  Color color;  // used when colored; its alpha multiplies the command's
  bool operator==(const TextStyle&) const = default;
};

// A styled stretch of a text: bytes [begin, end).
struct TextStyleSpan {
  std::size_t begin = 0, end = 0;
  TextStyle style;
  bool operator==(const TextStyleSpan&) const = default;
};

struct DrawCommand {
  DrawShape shape = DrawShape::Rect;
  RectF rect;             // target rectangle; for Line: from (x, y) to (x + w, y + h)
  Color color;            // fill, outline, text colour or sprite tint
  float thickness = 1;    // outlines and lines
  // Text
  std::string text;       // UTF-8
  float fontSize = 24;    // pixel height
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = false;      // wrap at rect width
  std::string language;   // display language code; picks the CJK face ("japanese", "korea", ...)
  std::vector<TextStyleSpan> textStyles;  // bold or coloured stretches of `text`, in order; the rest is plain
  // Sprite: a named image, drawn from a resource file when one exists, else generated from the name.
  std::string sprite;
  RectF uv{0, 0, 1, 1};   // part of the sprite to draw, in [0, 1] from its top left (image fill amounts)
  bool flipVertical = false;  // drawn upside down (a standing shape seen in a mirror)
  // For an icon sprite ("icon:<name>"): the shape drawn instead, in fallbackRect with fallbackColor, when the
  // icon set is not there or lacks the icon (Sprite: a badge generated from the name, as for other sprites).
  DrawShape iconFallback = DrawShape::Sprite;
  RectF fallbackRect;
  Color fallbackColor;
  // Polygon: a filled convex polygon through these points, in order (floors seen in perspective).
  std::vector<Vector2> points;
  // A textured polygon: the texture (a picture or a render target) and, per point, where in it, in [0, 1]
  // from its top left. The colour tints it.
  std::shared_ptr<const Texture> texture;
  std::vector<Vector2> texCoords;
  // Optional clip rectangle (scroll views); w <= 0 means no clip.
  RectF clip;
};

struct DrawList {
  Color clearColor{0.08f, 0.09f, 0.12f, 1};
  std::vector<DrawCommand> commands;
  void Clear() { commands.clear(); }
  void Add(DrawCommand c) { commands.push_back(std::move(c)); }
};

}  // namespace engine
