// The shared competition screens' pieces: pages that slide at the edges but never from the
// buttons, and the size steps of result lines.
#include "scenes/competition/pager.h"
#include "scenes/competition/resultsList.h"
#include "scenes/ui/look.h"
#include "services_harness.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

struct PagerFixture : ::testing::Test, test::ServicesHarness {
  PagerFixture() {
    input.setRoot([this] { return &root; });
    title = newText(&root, "", 540, 60);
    pager = std::make_unique<ui::Pager>(&root, services, 8, 1, title,
                                        [](int p) { return std::string("Group ") + char('A' + p); });
    pager->raise();
    buttons.add(&root, "Back", ui::kBottomLeftX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                [this] { ++backs; });
    buttons.add(&root, "Play", ui::kBottomRightX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                [this] { ++plays; });
    pager->keepClear(buttons[0].shape());
    pager->keepClear(buttons[1].shape());
    pager->setListening(true);
    buttons.setListening(true);
  }
  void tap(float x, float y) {
    input.touch(TouchEvent::Phase::Began, x, y, 1);
    input.touch(TouchEvent::Phase::Ended, x, y, 1);
  }
  // Frames of the loop: the clock moves on, due timers fire once each.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.advance(1000.0 / 60.0);
      timers.update();
    }
  }
  float pageX(int i) { return pager->page(i)->bounds().left; }

  Node root{NodeKind::Group};
  Node* title = nullptr;
  std::unique_ptr<ui::Pager> pager;
  ui::ButtonSet buttons;
  int backs = 0, plays = 0;
};

TEST_F(PagerFixture, EdgeTapsSlideOnePageIn30StepsOf36) {
  EXPECT_EQ(title->text(), "Group B");
  tap(1000, 900);
  EXPECT_EQ(title->text(), "Group C");  // at once
  EXPECT_EQ(pager->onView(), 2);
  frames(1);  // a 60 Hz frame holds two of the 7.33 ms steps
  EXPECT_FLOAT_EQ(pageX(2), 1080 - 72);
  frames(29);
  EXPECT_FLOAT_EQ(pageX(2), 0);
  EXPECT_FALSE(pager->sliding());
  tap(50, 900);
  frames(30);
  EXPECT_EQ(title->text(), "Group B");
  EXPECT_FLOAT_EQ(pageX(1), 0);
  tap(540, 900);  // the middle never pages
  tap(1000, 60);  // nor the header
  EXPECT_EQ(pager->onView(), 1);
}

TEST_F(PagerFixture, SevenTapsFromTheFirstPageToTheLastWithArrowsAtTheEnds) {
  tap(50, 900);
  EXPECT_EQ(title->text(), "Group A");
  for (int i = 0; i < 7; ++i) tap(1000, 900);  // taps during a slide land the pages first
  frames(30);
  EXPECT_EQ(title->text(), "Group H");
  EXPECT_FLOAT_EQ(pageX(7), 0);
  tap(1000, 900);  // nothing after H
  EXPECT_EQ(pager->onView(), 7);
  int arrows = 0;
  for (auto& child : root.children())
    if (child->kind() == NodeKind::Image && child->visible) ++arrows;
  EXPECT_EQ(arrows, 1);  // the left arrow only
}

TEST_F(PagerFixture, TapsOnTheButtonsNeverPageListeningOrNot) {
  tap(970, ui::kBottomButtonY);  // on "Play", x > 962
  tap(100, ui::kBottomButtonY);  // on "Back", x < 118
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(backs, 1);
  buttons.setListening(false);  // as while a screen change is under way
  tap(970, ui::kBottomButtonY);
  tap(100, ui::kBottomButtonY);
  EXPECT_EQ(pager->onView(), 1);
  EXPECT_EQ(plays, 1);
  tap(1000, ui::kBottomButtonY - 100);  // just above the button: an edge tap
  EXPECT_EQ(pager->onView(), 2);
}

TEST(ResultLines, SizeStepsByLengthNeverAboveTheListsSize) {
  const std::string longest = ui::resultLine("Bosnia_and_Herzegovina", 1, 0, "United_Arab_Emirates", true);
  EXPECT_EQ(longest, "Bosnia and Herzegovina 1 - 0 United Arab Emirates (golden goal)");
  EXPECT_EQ(longest.size(), 63u);
  EXPECT_EQ(ui::resultLineSize(longest), 40);
  EXPECT_EQ(ui::resultLineSize("Chile 1 - 0 Peru"), 60);
  const std::string fortyFive = ui::resultLine("Bosnia_and_Herzegovina", 1, 0, "Trinidad_and_Tobago");
  EXPECT_EQ(ui::resultLineSize(fortyFive), 50);
  // The group list sets lines at 50 at most, and steps down the same way.
  EXPECT_EQ(ui::resultLineSize("Chile 1 - 0 Peru", 50), 50);
  EXPECT_EQ(ui::resultLineSize(ui::resultLine("Bosnia_and_Herzegovina", 10, 10, "United_Arab_Emirates"), 50), 40);
}

}  // namespace
}  // namespace kv
