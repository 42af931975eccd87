// The physics step's profiling clock is ours and costs nothing.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <chrono>

#include "platform/physics.h"

namespace kv {
namespace {

TEST(PhysicsClock, BoxTimerResolvesToOursAndNeverAdvances) {
  b2Timer timer;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3)) {
  }
  EXPECT_EQ(timer.GetMilliseconds(), 0.0f) << "Box2D's own timer runs: the no-op in physics.cpp is not linked";

  // The library's own calls inside Step resolve to it too: the whole profile stays zero.
  Physics physics;
  physics.start();
  for (int i = 0; i < 40; ++i) {
    BodyDef def;
    def.kind = BodyKind::moving;
    def.x = 100 + (i % 8) * 25;
    def.y = 100 + (i / 8) * 25;
    def.radius = 15;
    physics.createBody(def);
  }
  for (int i = 0; i < 30; ++i) physics.step();
  const b2Profile& profile = physics.world()->GetProfile();
  EXPECT_EQ(profile.step, 0.0f);
  EXPECT_EQ(profile.collide, 0.0f);
  EXPECT_EQ(profile.solve, 0.0f);
  EXPECT_EQ(profile.broadphase, 0.0f);
}

}  // namespace
}  // namespace kv
