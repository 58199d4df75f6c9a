// Keyboard and mouse state for one frame. The platform backend feeds raw events in; the game reads
// "held", "down this frame" and "up this frame" through the static Input facade.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "engine/core/math.h"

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
}  // namespace keys

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Input {
 public:
  static bool GetKey(int key);
  static bool GetKeyDown(int key);
  static bool GetKeyUp(int key);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pointer position in output pixels, origin top left.
  static Vector2 mousePosition();
  static Vector2 mouseScrollDelta();
  // Text typed this frame (UTF-8), for input fields.
  static const std::string& inputString();

  // Feeding, by the platform backend or by tests. BeginFrame clears the per-frame edges.
  static void BeginFrame();
  static void FeedKey(int key, bool down);
  static void FeedMouseButton(int button, bool down);
  static void FeedMouseMove(Vector2 position);
  static void FeedScroll(Vector2 delta);
  static void FeedText(const std::string& utf8);
  static void Reset();
};

}  // namespace engine
