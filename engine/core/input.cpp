/*
 * Holds one process-wide keyboard and mouse state that the Feed calls write and the getters read.
 * BeginFrame has to run before a frame's events are fed, because it wipes the presses, releases,
 * repeats, scroll and typed text, while held keys and buttons, the pointer and the composition
 * carry over. Edges come from changes in the held state, so a key pressed and released between two
 * BeginFrame calls reports both down and up.
 */
#include "engine/core/input.h"

#include <array>

namespace engine {

namespace {
struct InputState {
  std::unordered_set<int> held, down, up, repeated;
  std::array<bool, 3> buttons{}, buttonsDown{}, buttonsUp{};
  Vector2 pointer;
  Vector2 scroll;
  std::string text;
  std::string composition;
  bool textInput = false;
  RectF textInputRect;
};
InputState& State() {
  static InputState s;
  return s;
}
// Guards the indexing of the three-element arrays: for other numbers the getters return false and
// FeedMouseButton does nothing.
bool ValidButton(int b) { return b >= 0 && b < 3; }

// The keys of an axis's two sides: its arrow key and its letter key each.
struct AxisKeys {
  std::string_view name;
  int positive, positiveLetter, negative, negativeLetter;
};
constexpr AxisKeys kAxes[] = {{"Horizontal", keys::Right, 'd', keys::Left, 'a'},
                              {"Vertical", keys::Up, 'w', keys::Down, 's'}};
}  // namespace

float Input::GetAxis(std::string_view axisName) {
  for (const AxisKeys& axis : kAxes)
    if (axis.name == axisName) {
      // Each side counts once: Right and D together give 1 - 0 = 1, and adding A gives 1 - 1 = 0.
      const bool positive = GetKey(axis.positive) || GetKey(axis.positiveLetter);
      const bool negative = GetKey(axis.negative) || GetKey(axis.negativeLetter);
      return static_cast<float>(positive) - static_cast<float>(negative);
    }
  return 0;
}

bool Input::GetKey(int key) { return State().held.contains(key); }
bool Input::GetKeyDown(int key) { return State().down.contains(key); }
bool Input::GetKeyUp(int key) { return State().up.contains(key); }
bool Input::GetKeyDownOrRepeat(int key) { return State().down.contains(key) || State().repeated.contains(key); }
bool Input::GetMouseButton(int b) { return ValidButton(b) && State().buttons[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && State().buttonsDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && State().buttonsUp[static_cast<size_t>(b)]; }
Vector2 Input::mousePosition() { return State().pointer; }
Vector2 Input::mouseScrollDelta() { return State().scroll; }
const std::string& Input::inputString() { return State().text; }
const std::string& Input::compositionString() { return State().composition; }

void Input::StartTextInput(RectF caretRect) {
  State().textInput = true;
  State().textInputRect = caretRect;
}
void Input::StopTextInput() {
  State().textInput = false;
  // BeginFrame does not clear the composition, so without this an unfinished one would outlive the
  // text input.
  State().composition.clear();
}
bool Input::textInputActive() { return State().textInput; }
RectF Input::textInputRect() { return State().textInputRect; }

void Input::BeginFrame() {
  InputState& s = State();
  s.down.clear();
  s.up.clear();
  s.repeated.clear();
  s.buttonsDown.fill(false);
  s.buttonsUp.fill(false);
  s.scroll = {};
  s.text.clear();
}

void Input::FeedKey(int key, bool isDown) {
  InputState& s = State();
  if (isDown) {
    if (s.held.insert(key).second) s.down.insert(key);  // key repeat is not a new press
  } else if (s.held.erase(key)) {
    // Reached only if the key was held, so a stray release leaves no up edge.
    s.up.insert(key);
  }
}

void Input::FeedMouseButton(int b, bool isDown) {
  if (!ValidButton(b)) return;
  InputState& s = State();
  const auto i = static_cast<size_t>(b);
  if (s.buttons[i] == isDown) return;
  s.buttons[i] = isDown;
  (isDown ? s.buttonsDown : s.buttonsUp)[i] = true;
}

void Input::FeedMouseMove(Vector2 position) { State().pointer = position; }
// Several scroll events in one frame add up until BeginFrame zeroes the sum.
void Input::FeedScroll(Vector2 delta) { State().scroll = State().scroll + delta; }
void Input::FeedKeyRepeat(int key) {
  if (State().held.contains(key)) State().repeated.insert(key);
}

void Input::FeedText(const std::string& utf8) {
  State().text += utf8;
  State().composition.clear();  // a commit ends the composition it came from
}
void Input::FeedComposition(const std::string& utf8) { State().composition = utf8; }
// Held keys are dropped without an up edge, and FeedKey then ignores their later release.
void Input::Reset() { State() = InputState{}; }

}  // namespace engine
