/*
 * Checks vector, quaternion, angle and colour arithmetic against answers worked out by hand. Most
 * rotation tests build a quaternion, apply it to a known direction and compare the result
 * component by component within a tolerance. Whole rotations are compared by what they do to the
 * three axes rather than by their stored numbers. The conventions fixed here are degrees for Euler
 * angles, roll before pitch before yaw, and the right-hand factor of a product applied first. The
 * tests share helpers but no changing state, so they can run in any order.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace engine {
namespace {

// Room for single-precision rounding on values of about unit size. Checks that go through inverse
// trigonometry pass a looser limit.
constexpr float kEps = 1e-4f;

// Failures are reported from inside this helper, so callers that loop over cases set a trace to
// show which case was running.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Two quaternions stand for the same rotation when they move every axis to the same place.
void ExpectSameRotation(Quaternion actual, Quaternion expected, float eps = kEps) {
  // Comparing components would be wrong, since q and -q are the same rotation with every sign
  // flipped.
  for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) ExpectNear(actual * axis, expected * axis, eps);
}

// One row: the rotation applied to input must give expected. The what text names the row in a
// failure.
struct RotateCase {
  const char* what;
  Quaternion rotation;
  Vector3 input;
  Vector3 expected;
};

TEST(QuaternionTest, RotatesVectorsTheEngineWay) {
  // One direction does not pin down a rotation, so some are tried on two: "look right" alone would
  // allow any roll about the new forward, and "look right keeps up" rules that out. Opposite
  // directions in from-to are a special case, because their cross product is zero and gives no
  // axis to turn about. Looking straight up is another, as the view direction then lies along the
  // default up.
  const RotateCase cases[] = {
      {"yaw 90 turns forward to right", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
      {"pitch 90 turns forward to down", Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
      {"roll 90 turns right to up", Quaternion::Euler(0, 0, 90), Vector3::right(), Vector3::up()},
      {"yaw -90 turns forward to left", Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
      // z first, then x, then y: roll 90 takes right to up, pitch 90 tips up onto forward, yaw 90 turns forward
      // to right. (Applied y first, then x, then z, it would end on left.)
      {"roll then pitch then yaw", Quaternion::Euler(90, 90, 90), Vector3::right(), Vector3::right()},
      // Pitch 90 points forward down, then yaw 90 leaves down alone.
      {"pitch then yaw on forward", Quaternion::Euler(90, 90, 0), Vector3::forward(), Vector3::down()},
      // Pitch 90 tips up onto forward, then yaw 90 turns it to right.
      {"pitch then yaw on up", Quaternion::Euler(90, 90, 0), Vector3::up(), Vector3::right()},
      {"angle-axis about up", Quaternion::AngleAxis(90, Vector3::up()), Vector3::forward(), Vector3::right()},
      {"angle-axis ignores axis length", Quaternion::AngleAxis(180, {0, 5, 0}), Vector3::right(), Vector3::left()},
      {"look right", Quaternion::LookRotation(Vector3::right()), Vector3::forward(), Vector3::right()},
      {"look right keeps up", Quaternion::LookRotation(Vector3::right()), Vector3::up(), Vector3::up()},
      {"look back", Quaternion::LookRotation(Vector3::back()), Vector3::right(), Vector3::left()},
      {"look with roll", Quaternion::LookRotation(Vector3::forward(), Vector3::right()), Vector3::up(), Vector3::right()},
      {"look straight up", Quaternion::LookRotation(Vector3::up()), Vector3::forward(), Vector3::up()},
      {"look at zero is identity", Quaternion::LookRotation(Vector3::zero()), Vector3::forward(), Vector3::forward()},
      {"from-to", Quaternion::FromToRotation(Vector3::forward(), Vector3::up()), Vector3::forward(), Vector3::up()},
      {"from-to any length", Quaternion::FromToRotation({3, 0, 0}, {0, 0, 0.5f}), Vector3::right(), Vector3::forward()},
      {"from-to opposite", Quaternion::FromToRotation(Vector3::up(), Vector3::down()), Vector3::up(), Vector3::down()},
      {"from-to same", Quaternion::FromToRotation(Vector3::up(), Vector3::up()), Vector3::right(), Vector3::right()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(c.rotation * c.input, c.expected);
  }
}

TEST(QuaternionTest, LookRotationKeepsUpAsNearAsPossible) {
  // Tilted down and sideways at once, so the up direction has to lean to stay perpendicular to it.
  Vector3 forward = Vector3(1, -1, 1).normalized();
  Quaternion q = Quaternion::LookRotation(forward);
  ExpectNear(q * Vector3::forward(), forward);
  // The rotated up stays in the plane of forward and world up, on world up's side.
  Vector3 up = q * Vector3::up();
  // The cross product is the horizontal direction to the side of the view. No part of up along it
  // means there is no roll.
  EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(Vector3::up(), forward).normalized()), 0, kEps);
  EXPECT_GT(up.y, 0);
  EXPECT_NEAR(Vector3::Dot(up, forward), 0, kEps);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  // Pitches inside (-90, 90) have exactly one answer, given back in [0, 360).
  const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {-30, -45, -60}, {80, 359, 1}, {45, 720, 0}};
  for (Vector3 deg : cases) {
    SCOPED_TRACE(testing::Message() << deg.x << "," << deg.y << "," << deg.z);
    Vector3 e = Quaternion::Euler(deg).eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0);
      EXPECT_LT(a, 360);
    }
    // The angles come back in [0, 360), so -30 returns as 330 and 720 as 0. A plain subtraction
    // would be off by full turns; DeltaAngle sees no difference.
    EXPECT_NEAR(mathf::DeltaAngle(e.x, deg.x), 0, 1e-2f);
    EXPECT_NEAR(mathf::DeltaAngle(e.y, deg.y), 0, 1e-2f);
    EXPECT_NEAR(mathf::DeltaAngle(e.z, deg.z), 0, 1e-2f);
  }
}

TEST(QuaternionTest, EulerAnglesRebuildTheSameRotationEvenStraightUpOrDown) {
  // At a pitch of 90 or -90, yaw and roll turn about the same line, so many triples give one
  // rotation. Beyond 90 there is a second form too: (120, 30, 40) is also (60, 210, 220). The
  // angles may therefore differ from the input, and only the rebuilt rotation is compared.
  const Vector3 cases[] = {{90, 30, 20}, {-90, 10, 70}, {120, 30, 40}, {270, 0, 15}, {180, 180, 180}};
  for (Vector3 deg : cases) {
    SCOPED_TRACE(testing::Message() << deg.x << "," << deg.y << "," << deg.z);
    Quaternion q = Quaternion::Euler(deg);
    ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 1e-3f);
  }
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
  Quaternion q = Quaternion::Euler(20, 130, -40);
  Vector3 v(1, 2, 3);
  // The product is grouped so that each quaternion rotates a vector in turn; the next check
  // multiplies the two quaternions themselves.
  ExpectNear(Quaternion::Inverse(q) * (q * v), v);
  ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity());
}

TEST(QuaternionTest, ProductAppliesRightHandSideFirst) {
  Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
  Vector3 v = Vector3::forward();
  ExpectNear((yaw * pitch) * v, yaw * (pitch * v));
  // Pitch takes forward to down, which yaw leaves alone. In the other order yaw takes forward to
  // right, which lies on the pitch axis and stays. The two results differ, so a swapped product
  // can't pass.
  ExpectNear((yaw * pitch) * v, Vector3::down());
  ExpectNear((pitch * yaw) * v, Vector3::right());
}

TEST(QuaternionTest, AngleBetweenRotations) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
  // The yaws differ by 340 as numbers, but the rotations are only 20 apart the short way.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 170, 0), Quaternion::Euler(0, -170, 0)), 20, 1e-2f);
  // Exactly zero is demanded. If the angle is taken as twice the arc cosine of the dot product, a
  // dot just one float step below 1 already reads as about 0.04 degrees.
  EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30)), 0);
}

TEST(QuaternionTest, SlerpAndLerpGoHalfwayAndClampT) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  // Halfway is the point where Lerp and Slerp agree by symmetry. At other fractions they differ
  // slightly, so the steady-rate check below is for Slerp alone.
  ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
  ExpectSameRotation(Quaternion::Slerp(a, b, 2), b);
  ExpectSameRotation(Quaternion::Slerp(a, b, -1), a);
  ExpectSameRotation(Quaternion::Lerp(a, b, 3), b);
  // The short way round: from 170 to -170 passes through 180, not 0.
  ExpectSameRotation(Quaternion::Slerp(Quaternion::Euler(0, 170, 0), Quaternion::Euler(0, -170, 0), 0.5f),
                     Quaternion::Euler(0, 180, 0));
  // Slerp turns at a steady rate.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, Quaternion::Euler(0, 120, 0), 0.25f)), 30, 1e-2f);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershooting) {
  Quaternion from = Quaternion::Euler(0, 0, 0), to = Quaternion::Euler(0, 100, 0);
  Quaternion q = from;
  float previous = Quaternion::Angle(q, to);
  for (int i = 0; i < 20; ++i) {
    q = Quaternion::RotateTowards(q, to, 15);
    float remaining = Quaternion::Angle(q, to);
    EXPECT_LE(remaining, previous + 1e-3f);
    // Six steps of 15 leave 10 of the 100 degrees, the seventh lands on the target, and the
    // remaining 13 calls must stay there.
    EXPECT_NEAR(remaining, std::max(0.0f, 100.0f - 15.0f * float(i + 1)), 1e-2f);
    previous = remaining;
  }
  EXPECT_EQ(q, to);
}

TEST(Vector3Test, NormalizedGivesUnitLengthOrZero) {
  ExpectNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
  // A vector this short counts as having no direction and gives exactly zero, not a unit vector
  // made by dividing by a tiny length.
  EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
}

TEST(Vector3Test, CrossFollowsTheAxes) {
  // Swapping the operands would flip the sign of the result, so these two checks fix the order as
  // well as the axes.
  ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
}

// The angle has no sign, and a zero-length vector on either side counts as 0 degrees.
struct AngleCase {
  Vector3 from, to;
  float degrees;
};

TEST(Vector3Test, AngleInDegrees) {
  const AngleCase cases[] = {
      {Vector3::forward(), Vector3::right(), 90},
      {Vector3::forward(), Vector3::back(), 180},
      {Vector3::forward(), {0, 0, 7}, 0},
      {{1, 0, 0}, {1, 1, 0}, 45},
      {{1, 1, 1}, {1, 1, 1}, 0},  // dot of normalised vectors can exceed 1 by rounding
      {Vector3::zero(), Vector3::right(), 0},
      {Vector3::zero(), Vector3::zero(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x);
    float angle = Vector3::Angle(c.from, c.to);
    // The arc cosine of anything above 1 is NaN, so a rounding overshoot shows up here apart from
    // a merely wrong angle.
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(angle, c.degrees, 1e-2f);
  }
}

TEST(Vector3Test, SignedAngleMatchesTheRotationDirection) {
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-3f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-3f);
  // Turning the axis over flips the sign of the same pair of directions.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90, 1e-3f);
  // Agrees with AngleAxis: rotating by the signed angle about the axis lands on the target.
  Vector3 from = Vector3::forward(), to = Vector3(-1, 0, -1).normalized();
  float signedAngle = Vector3::SignedAngle(from, to, Vector3::up());
  // The target lies behind and to the left, so the signed angle is -135. With the sign lost, the
  // rotation would end behind and to the right.
  ExpectNear(Quaternion::AngleAxis(signedAngle, Vector3::up()) * from, to);
}

TEST(Vector3Test, LerpAndMoveTowards) {
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 0.25f), {2.5f, 0, 0});
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), {10, 0, 0});
  // The same inputs as the line above, but t = 2 runs on past the end to 20 instead of stopping at
  // 10.
  ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2), {20, 0, 0});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3});
  // The target is 1 away and the step is 3, so the result must be the target itself.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 0, 1}, 3), Vector3(0, 0, 1));
}

TEST(Vector3Test, RotateTowardsNeverOvershoots) {
  // The fixed seed makes each run of this program draw the same 200 pairs, so a failure can be
  // repeated.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> coord(-5, 5), step(0, 0.5f);
  for (int i = 0; i < 200; ++i) {
    Vector3 current(coord(rng), coord(rng), coord(rng)), target(coord(rng), coord(rng), coord(rng));
    float maxRadians = step(rng), maxMagnitude = step(rng);
    Vector3 next = Vector3::RotateTowards(current, target, maxRadians, maxMagnitude);
    float before = Vector3::Angle(current, target) * mathf::Deg2Rad;
    float after = Vector3::Angle(next, target) * mathf::Deg2Rad;
    float turned = Vector3::Angle(current, next) * mathf::Deg2Rad;
    EXPECT_LE(turned, maxRadians + 1e-3f);
    // The turn must use its whole allowance or finish, so both overshooting and stopping short
    // fail. With 1.0 radian to go and a step of 0.3, 0.7 must remain.
    EXPECT_NEAR(after, std::max(0.0f, before - maxRadians), 1e-3f);
    EXPECT_LE(std::fabs(next.magnitude() - current.magnitude()), maxMagnitude + 1e-4f);
    // The length may not move away from the target's, whatever the turn does.
    EXPECT_LE(std::fabs(next.magnitude() - target.magnitude()),
              std::fabs(current.magnitude() - target.magnitude()) + 1e-4f);
  }
}

TEST(Vector3Test, RotateTowardsTurnsAlongTheGreatCircle) {
  Vector3 next = Vector3::RotateTowards({0, 0, 2}, {3, 0, 0}, 45 * mathf::Deg2Rad, 0.5f);
  // The directions are 90 degrees apart, so 45 gives the diagonal. The length goes from 2 towards
  // 3 by at most 0.5, which makes 2.5.
  ExpectNear(next, Vector3(1, 0, 1).normalized() * 2.5f);
  // Straight behind: still turns by the step rather than stalling.
  Vector3 behind = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), 90 * mathf::Deg2Rad, 0);
  // Any axis perpendicular to forward would do for a half turn, so the test checks how far the
  // vector turned, not which way.
  EXPECT_NEAR(Vector3::Angle(behind, Vector3::forward()), 90, 1e-2f);
  EXPECT_NEAR(behind.magnitude(), 1, kEps);
  // Close enough: lands on the target.
  ExpectNear(Vector3::RotateTowards({0, 0, 1}, {0.1f, 0, 1}, 1, 1), {0.1f, 0, 1});
}

TEST(Vector3Test, SlerpInterpolatesDirectionAndLength) {
  // Halfway in direction is 45 degrees, and halfway in length between 1 and 3 is 2. A straight
  // Lerp would give (1.5, 0, 0.5), which points elsewhere.
  ExpectNear(Vector3::Slerp({0, 0, 1}, {3, 0, 0}, 0.5f), Vector3(1, 0, 1).normalized() * 2);
  ExpectNear(Vector3::Slerp({0, 0, 1}, {3, 0, 0}, 5), {3, 0, 0});
}

TEST(MathfTest, DeltaAngleIsTheShortestWay) {
  struct Case {
    float current, target, delta;
  };
  // Results lie above -180 and up to 180 inclusive, so a half turn comes out as +180 from either
  // side. From 0 to 181 the shorter way is 179 backwards, and from 720 to 45 two full turns drop
  // out.
  const Case cases[] = {{10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
                        {720, 45, 45}, {-90, 90, 180}, {0, 181, -179}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
    EXPECT_NEAR(mathf::DeltaAngle(c.current, c.target), c.delta, 1e-3f);
  }
}

TEST(ColorTest, LerpClampsT) {
  // Each channel ends at its own value, apart from red and alpha, so green and blue mixed up at
  // the halfway point would show.
  Color a(0, 0, 0, 0), b(1, 0.5f, 0.25f, 1);
  Color half = Color::Lerp(a, b, 0.5f);
  EXPECT_FLOAT_EQ(half.r, 0.5f);
  EXPECT_FLOAT_EQ(half.g, 0.25f);
  EXPECT_FLOAT_EQ(half.b, 0.125f);
  EXPECT_FLOAT_EQ(half.a, 0.5f);
  // Beyond either end the result must be that end colour.
  EXPECT_EQ(Color::Lerp(a, b, 4), b);
  EXPECT_EQ(Color::Lerp(a, b, -1), a);
}

}  // namespace
}  // namespace engine
