// Keyboard and mouse state for one frame. The platform backend feeds raw events in; the game reads
// "held", "down this frame" and "up this frame" through the static Input facade.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace engine {

// Key codes are SDL keycodes (lower-case ASCII for printable keys); the named ones the game uses:
namespace keys {
inline constexpr int Escape = 27;
inline constexpr int Return = 13;
inline constexpr int Space = 32;
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Delete = 127;
inline constexpr int Left = 0x40000050;
inline constexpr int Right = 0x4000004F;
inline constexpr int Up = 0x40000052;
inline constexpr int Down = 0x40000051;
inline constexpr int F1 = 0x4000003A;
inline constexpr int Home = 0x4000004A;
inline constexpr int End = 0x4000004D;
inline constexpr int KeypadEnter = 0x40000058;
}  // namespace keys

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Input {
 public:
  static bool GetKey(int key);
  static bool GetKeyDown(int key);
  static bool GetKeyUp(int key);
  // Down this frame, or repeated by the keyboard while held (editing keys such as Backspace).
  static bool GetKeyDownOrRepeat(int key);
  // The keyboard's movement axes, each from -1 to 1: "Horizontal" is +1 for Right or D and -1 for Left or A,
  // "Vertical" +1 for Up or W and -1 for Down or S; 0 while both sides or neither are held, and for any other name.
  static float GetAxis(std::string_view axisName);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pointer position in output pixels, origin top left.
  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();
  // Text typed this frame (UTF-8), for input fields.
  static const std::string& inputString();
  // Text an input method is composing (UTF-8), not typed yet; it stays until the method changes or commits it.
  static const std::string& compositionString();

  // Text input, asked for by the control that has the keyboard: while it is on the platform delivers typed
  // text and runs its input method, placing the method's window by `caretRect` (output pixels, y down).
  static void StartTextInput(RectF caretRect);
  static void StopTextInput();
  static bool textInputActive();
  static RectF textInputRect();

  // Feeding, by the platform backend or by tests. BeginFrame clears the per-frame edges.
  static void BeginFrame();
  static void FeedKey(int key, bool down);
  // The keyboard's auto-repeat of a held key.
  static void FeedKeyRepeat(int key);
  static void FeedMouseButton(int button, bool down);
  static void FeedMouseMove(Vector2 position);
  static void FeedScroll(Vector2 delta);
  static void FeedText(const std::string& utf8);
  static void FeedComposition(const std::string& utf8);
  static void Reset();
};

}  // namespace engine
