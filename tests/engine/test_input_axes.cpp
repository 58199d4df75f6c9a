// The keyboard's movement axes: each side's arrow key or letter key, opposite sides cancelling.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/input.h"

namespace engine {
namespace {

struct AxisCase {
  std::initializer_list<int> held;
  float horizontal, vertical;
};

TEST(InputAxesTest, ArrowsAndLettersGiveEachAxisFromMinusOneToOne) {
  const AxisCase cases[] = {
      {{}, 0, 0},
      {{keys::Right}, 1, 0},
      {{'a'}, -1, 0},
      {{keys::Up, 'd'}, 1, 1},
      {{'s', keys::Left}, -1, -1},
      {{keys::Left, keys::Right}, 0, 0},  // both sides: no push either way
      {{keys::Up, 'w'}, 0, 1},  // one side by both of its keys is still 1
      {{'q', keys::Space}, 0, 0},
  };
  for (const AxisCase& c : cases) {
    Input::Reset();
    for (int key : c.held) Input::FeedKey(key, true);
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
    EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
  }
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "an axis the keyboard does not give";
  Input::Reset();
}

}  // namespace
}  // namespace engine
