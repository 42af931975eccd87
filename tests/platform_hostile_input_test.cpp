// Input a clumsy player or a broken device gives: two fingers on one list, points that
// are not numbers.
#include "platform/input.h"
#include "platform/widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kv {
namespace {

using P = TouchEvent::Phase;

TEST(HostileInput, TwoFingersFlingingOneListLeaveOneMomentumThatStopsWithIt) {
  Clock clock;
  Timers timers(clock);
  Input input;
  Node root(NodeKind::Group);
  input.setRoot([&] { return &root; });
  auto list =
      std::make_unique<ScrollView>(&root, input, timers, clock, 0, 0, 1080, 1000, ScrollView::Direction::Vertical);
  list->setContentLength(20000);
  list->setOffset(10000);
  list->setListening(true);
  auto frame = [&] {
    clock.advance(1000.0 / 60);
    timers.update();
  };
  // Both fingers down; the first flings and lifts while the second still drags, then the
  // second flings too.
  input.touch(P::Began, 300, 900, 1);
  input.touch(P::Began, 700, 900, 2);
  for (int y = 850; y >= 500; y -= 50) {
    frame();
    input.touch(P::Moved, 300, static_cast<float>(y), 1);
    input.touch(P::Moved, 700, static_cast<float>(y), 2);
  }
  input.touch(P::Ended, 300, 450, 1);
  for (int y = 450; y >= 100; y -= 50) {
    frame();
    input.touch(P::Moved, 700, static_cast<float>(y), 2);
  }
  input.touch(P::Ended, 700, 50, 2);
  frame();
  ASSERT_TRUE(list->moving());

  list->setListening(false);  // stops the momentum: nothing may move the list any more
  const float stopped = list->offset();
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(list->offset(), stopped);

  // A fling still running when the list goes must not outlive it (ASan sees a stale one).
  list->setListening(true);
  input.touch(P::Began, 500, 900, 3);
  for (int y = 850; y >= 300; y -= 50) {
    frame();
    input.touch(P::Moved, 500, static_cast<float>(y), 3);
  }
  input.touch(P::Ended, 500, 250, 3);
  frame();
  ASSERT_TRUE(list->moving());
  list.reset();
  for (int i = 0; i < 30; ++i) frame();
}

TEST(HostileInput, PointsThatAreNotFiniteNeverReachTheScreen) {
  Input input;
  Node root(NodeKind::Group);
  Node* pad = newRect(&root, 500, 500, 1000, 1000);
  std::vector<TouchEvent> got;
  int wheels = 0;
  pad->onTouch = [&](const TouchEvent& e) {
    got.push_back(e);
    if (e.phase == P::Began) input.setFocus(pad, e.id);
    return true;
  };
  pad->onWheel = [&](float, float) { return ++wheels, true; };
  input.setRoot([&] { return &root; });
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");

  input.touch(P::Began, nan, 100, 1);  // never begins
  input.touch(P::Ended, 100, 100, 1);
  EXPECT_TRUE(got.empty());

  input.touch(P::Began, 100, 100, 2);
  input.touch(P::Moved, 200, 300, 2);
  input.touch(P::Moved, inf, 300, 2);  // dropped
  input.touch(P::Ended, inf, 100, 2);  // ends, cancelled where the finger last was
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].phase, P::Cancelled);
  EXPECT_EQ(got[2].x, 200);
  EXPECT_EQ(got[2].y, 300);
  EXPECT_FALSE(input.touching());

  input.wheel(100, 100, 0, inf);
  input.wheel(nan, 100, 0, 1);
  EXPECT_EQ(wheels, 0);
}

}  // namespace
}  // namespace kv
