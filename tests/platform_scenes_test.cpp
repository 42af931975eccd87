
/*
 * Checks scene changes, timers and touch input by scripted steps whose effects are compared with
 * exact lists and counts. The scene tests register logging scenes by name; navigation calls build
 * and drive them, and their callbacks append to one log that the test takes and compares. The
 * timer tests advance a clock by hand and then call update, so results do not hang on real time.
 * The input tests build small node trees, give Input a function that returns the root, and send it
 * touch phases by id. The last test joins these: a scene change starts a hold on taps, measured on
 * the hand-set clock.
 */
#include "platform/widgets.h"
#include "services_harness.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

// A scene that writes its phases into a shared log.
class LoggingScene : public Scene {
public:
  // The log is held by reference, so entries from different scenes land in one list and their
  // relative order can be compared; the tag tells them apart.
  LoggingScene(Services& s, std::vector<std::string>& log, std::string tag) : Scene(s), log_(log), tag_(tag) {}
  void create() override { log_.push_back(tag_ + ":create"); }
  void show(Phase p) override { log_.push_back(tag_ + (p == Phase::Will ? ":show-will" : ":show-did")); }
  void hide(Phase p) override { log_.push_back(tag_ + (p == Phase::Will ? ":hide-will" : ":hide-did")); }
  void destroy() override { log_.push_back(tag_ + ":destroy"); }
  void overlayHiding(const std::string& o) override { log_.push_back(tag_ + ":overlayHiding " + o); }
  // Returns true, so the key counts as handled by whichever scene receives it.
  bool key(const std::string& k) override {
    log_.push_back(tag_ + ":key " + k);
    return true;
  }

private:
  std::vector<std::string>& log_;
  std::string tag_;
};

struct SceneFixture : ::testing::Test, test::ServicesHarness {
  SceneFixture() {
    scenes.setServices(services);
    // The factory runs later, when a scene is first needed, so it captures its name by value; the
    // loop variable is gone by then.
    for (std::string name : {"a", "b", "over"})
      scenes.add(name, [this, name](Services& s) { return std::make_unique<LoggingScene>(s, log, name); });
  }
  // Copies the log and empties it, so the next expectation covers only what happened since this
  // call.
  std::vector<std::string> take() {
    auto out = log;
    log.clear();
    return out;
  }
  std::vector<std::string> log;
};

TEST_F(SceneFixture, PhasesRunInOrderAndKeptScenesAreReused) {
  scenes.gotoScene("a");
  EXPECT_EQ(take(), (std::vector<std::string>{"a:create", "a:show-will", "a:show-did"}));
  scenes.gotoScene("b");
  // The new scene is created before the old one starts to hide, and both will phases come before
  // either did phase.
  EXPECT_EQ(take(), (std::vector<std::string>{"b:create", "a:hide-will", "b:show-will", "a:hide-did", "b:show-did"}));
  scenes.gotoScene("a");  // kept: no second create
  EXPECT_EQ(take(), (std::vector<std::string>{"b:hide-will", "a:show-will", "b:hide-did", "a:show-did"}));
  EXPECT_EQ(scenes.currentName(), "a");
}

TEST_F(SceneFixture, RemovedSceneIsBuiltAfresh) {
  scenes.gotoScene("a");
  scenes.gotoScene("b");
  scenes.removeScene("a");
  EXPECT_FALSE(scenes.isBuilt("a"));
  // Throws away the entries of the earlier visits, so the first entry below can only come from the
  // rebuild.
  take();
  scenes.gotoScene("a");
  EXPECT_EQ(take().front(), "a:create");
}

TEST_F(SceneFixture, OverlayTellsItsParentAndIsDiscarded) {
  scenes.gotoScene("a");
  scenes.showOverlay("over");
  EXPECT_EQ(scenes.inputRoot(), &scenes.overlay()->view());  // modal: taps go to the overlay only
  take();
  scenes.key("escape");
  // The exact one-entry list also shows that the key did not reach scene a beneath the overlay.
  EXPECT_EQ(take(), (std::vector<std::string>{"over:key escape"}));
  scenes.hideOverlay();
  // The parent is told between the overlay's two hide phases, while the overlay still exists.
  // Unlike a scene left by gotoScene, the overlay is destroyed at the end.
  EXPECT_EQ(take(),
            (std::vector<std::string>{"over:hide-will", "a:overlayHiding over", "over:hide-did", "over:destroy"}));
  EXPECT_EQ(scenes.overlay(), nullptr);
  EXPECT_EQ(scenes.inputRoot(), &scenes.current()->view());
}

TEST_F(SceneFixture, GoingElsewhereHidesTheOverlayFirst) {
  scenes.gotoScene("a");
  scenes.showOverlay("over");
  take();
  scenes.gotoScene("b");
  auto got = take();
  // Stops the test here if the log is short, since got[0] is read next.
  ASSERT_GE(got.size(), 4u);
  // The overlay starts to hide before anything else is logged, even b:create.
  EXPECT_EQ(got[0], "over:hide-will");
  EXPECT_EQ(scenes.overlay(), nullptr);
}

TEST_F(SceneFixture, UnknownSceneFailsLoudly) {
  scenes.gotoScene("a");
  // A failed change returns false, names the scene in the failure text and leaves the current
  // scene in place.
  EXPECT_FALSE(scenes.gotoScene("tournamentHandler.groupsResult"));
  EXPECT_NE(scenes.failure().find("tournamentHandler.groupsResult"), std::string::npos);
  EXPECT_EQ(scenes.currentName(), "a");
}

TEST(Timers, RepeatAtMostOnceAFrameAndCancel) {
  Clock clock;
  Timers timers(clock);
  int fired = 0;
  // The period is about 7.3 ms and a frame about 16.7 ms, so two periods fit in each frame.
  // Catching up on missed periods would give over twenty calls in ten frames instead of ten.
  TimerId id = timers.every(500.0 / 60 - 1, [&] { ++fired; });
  for (int i = 0; i < 10; ++i) {
    clock.advance(1000.0 / 60);
    timers.update();
  }
  EXPECT_EQ(fired, 10);  // a period shorter than a frame still fires once a frame
  timers.cancel(id);
  // 100 ms is many periods long, so a timer that was still live would fire in the next update.
  clock.advance(100);
  timers.update();
  EXPECT_EQ(fired, 10);
  EXPECT_FALSE(timers.active(id));
}

TEST(Timers, CallbackMayCancelItself) {
  Clock clock;
  Timers timers(clock);
  int fired = 0;
  // Declared before the callback, which captures it by reference and so sees the id assigned once
  // every() has returned.
  TimerId id = 0;
  id = timers.every(10, [&] {
    ++fired;
    timers.cancel(id);
  });
  // Each 20 ms step passes the 10 ms period, so without the cancel the count would reach 3.
  for (int i = 0; i < 3; ++i) {
    clock.advance(20);
    timers.update();
  }
  EXPECT_EQ(fired, 1);
}

TEST(Input, TopmostHandlerWinsAndFocusKeepsTheTouch) {
  Input input;
  Node root(NodeKind::Group);
  Node* below = newRect(&root, 100, 100, 200, 200);
  Node* above = newCircle(&root, 100, 100, 50);
  std::vector<std::string> got;
  below->onTouch = [&](const TouchEvent& e) {
    got.push_back("below");
    return e.phase != TouchEvent::Phase::Moved;
  };
  above->onTouch = [&](const TouchEvent& e) {
    got.push_back("above");
    // Focus is taken per touch id, so it holds for this finger only.
    if (e.phase == TouchEvent::Phase::Began) input.setFocus(above, e.id);
    return true;
  };
  input.setRoot([&] { return &root; });
  input.touch(TouchEvent::Phase::Began, 100, 100, 1);
  // The point is about 127 units from the circle's centre, past its radius of 50, but still inside
  // the square below, which spans 0 to 200. Without focus the move would go to the square.
  input.touch(TouchEvent::Phase::Moved, 190, 190, 1);  // off the circle, still focused
  input.touch(TouchEvent::Phase::Ended, 190, 190, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"above", "above", "above"}));
  got.clear();
  input.touch(TouchEvent::Phase::Began, 160, 160, 2);  // outside the circle's radius
  EXPECT_EQ(got, (std::vector<std::string>{"below"}));
}

TEST(Input, TapNeedsLittleMovementAndFocusDiesWithItsNode) {
  Input input;
  Node root(NodeKind::Group);
  Node* button = newRect(&root, 100, 100, 200, 200);
  int taps = 0;
  button->onTap = [&](const TapEvent&) { return ++taps, true; };
  input.setRoot([&] { return &root; });
  input.touch(TouchEvent::Phase::Began, 100, 100, 1);
  input.touch(TouchEvent::Phase::Ended, 110, 105, 1);
  input.touch(TouchEvent::Phase::Began, 100, 100, 1);
  // The finger moved 50 units yet is still over the button, which spans 0 to 200, so it is the
  // distance that rules out the tap.
  input.touch(TouchEvent::Phase::Ended, 150, 100, 1);  // a drag, not a tap
  EXPECT_EQ(taps, 1);

  // Input keeps a pointer to the focused node, so it must hear of a node's end to drop it. The
  // hook has to be set before removeSelf below.
  setNodeDestroyedHook([&](Node* n) { input.forget(n); });
  Node* grabber = newRect(&root, 500, 500, 100, 100);
  grabber->onTouch = [&](const TouchEvent& e) {
    input.setFocus(grabber, e.id);
    return true;
  };
  input.touch(TouchEvent::Phase::Began, 500, 500, 3);
  grabber->removeSelf();
  input.touch(TouchEvent::Phase::Ended, 500, 500, 3);  // must not reach the dead node
  // The hook captures this test's input by reference, so it must be cleared before that input goes
  // out of scope.
  setNodeDestroyedHook(nullptr);
}

TEST(Input, SmallControlsTakeTapsOverAFingertipAndDrawNoBigger) {
  // Each control, tapped just inside and just outside the fingertip square around its
  // centre (500, 500): inside it acts, outside it does not; its drawn box stays its own.
  Input input;
  struct Case {
    const char* what;
    float drawnW, drawnH;
  };
  for (const Case& c : {Case{"button 96 tall", 400, 96}, Case{"radio switch", 75, 75}, Case{"picture", 75, 75}}) {
    SCOPED_TRACE(c.what);
    Node root(NodeKind::Group);
    int pressed = 0;
    std::unique_ptr<Button> button;
    RadioGroup radios("sheet.png", c.drawnW);
    Node* control = nullptr;
    if (std::string(c.what) == "radio switch") {
      radios.setListening(true);
      radios.onSelect = [&](int) { ++pressed; };
      control = radios.button(radios.add(&root, 500, 500));
    } else if (std::string(c.what) == "picture") {
      control = newImage(&root, "pause.png", 500, 500, c.drawnW, c.drawnH);
      control->touchSize = kFingertip;
      control->onTap = [&](const TapEvent&) { return ++pressed, true; };
    } else {
      button = std::make_unique<Button>(&root, "Go", 500, 500, c.drawnW, c.drawnH, [&] { ++pressed; });
      button->setListening(true);
      control = button->shape();
    }
    EXPECT_EQ(control->bounds().height(), c.drawnH);
    // The root is local to this pass, so the function is set again each time; the previous one
    // refers to a node that is gone.
    input.setRoot([&] { return &root; });
    const float edge = kFingertip / 2;
    auto tap = [&](float x, float y) {
      input.touch(TouchEvent::Phase::Began, x, y, 1);
      input.touch(TouchEvent::Phase::Ended, x, y, 1);
    };
    tap(500, 500 + edge - 1);
    // A point near the corner, so the area has to be square. Sideways it reaches to the larger of
    // half a fingertip and half the drawn width, which is 200 for the button and 37.5 for the
    // others.
    tap(500 + std::max(edge, c.drawnW / 2) - 1, 500 - edge + 1);
    EXPECT_EQ(pressed, 2);
    tap(500, 500 + edge + 1);
    tap(500 + std::max(edge, c.drawnW / 2) + 1, 500);
    // Still 2 from the inside taps, so neither outside tap counted.
    EXPECT_EQ(pressed, 2);
  }
}

TEST(Input, ATapStaysInTheTreeItsTouchBeganIn) {
  // A list that opens a notice when its touch ends, under the point where the notice's
  // button appears: the same lift of the finger must not press that button too.
  Input input;
  Node screen(NodeKind::Group), notice(NodeKind::Group);
  // The root function reads this pointer at each call, so changing it inside a touch handler swaps
  // the tree in the middle of a touch.
  Node* root = &screen;
  Node* list = newRect(&screen, 100, 100, 200, 200);
  Node* accept = newRect(&notice, 100, 100, 50, 50);
  int accepted = 0;
  list->onTouch = [&](const TouchEvent& e) {
    if (e.phase == TouchEvent::Phase::Ended) root = &notice;
    return true;
  };
  accept->onTap = [&](const TapEvent&) { return ++accepted, true; };
  input.setRoot([&] { return root; });
  input.touch(TouchEvent::Phase::Began, 100, 100, 1);
  input.touch(TouchEvent::Phase::Ended, 100, 100, 1);
  EXPECT_EQ(root, &notice);
  EXPECT_EQ(accepted, 0);
  // A new touch that begins and ends in the notice does press the button, which shows that the
  // button works and only the earlier lift was refused.
  input.touch(TouchEvent::Phase::Began, 100, 100, 2);
  input.touch(TouchEvent::Phase::Ended, 100, 100, 2);
  EXPECT_EQ(accepted, 1);
}

// A screen or overlay that comes on view takes no tap on its controls in its first moments:
// a button, a list row, a slider. The touch's own phases still reach what takes touches.
TEST_F(SceneFixture, AScreenJustOnViewTakesNoTapUntilItsFirstMomentsAreOver) {
  input.setRoot([this] { return scenes.inputRoot(); });
  input.setClock([this] { return clock.now(); });
  // Ties the two together: when the scenes report that input has changed, the hold starts from the
  // clock's present time.
  scenes.setInputChanged([this] { input.holdTaps(); });
  scenes.gotoScene("a");
  Node& root = scenes.current()->view();
  int pressed = 0, rows = 0, touches = 0;
  Button button(&root, "Go", 100, 100, 100, 100, [&] { ++pressed; });
  button.setListening(true);
  ScrollView list(&root, input, timers, clock, 300, 0, 200, 200, ScrollView::Direction::Vertical);
  list.setContentLength(400);
  list.onTap = [&](float, float) { ++rows; };
  list.setListening(true);
  Slider slider(&root, input, "Images/slider.png", 600, 100, 400, 0);
  slider.setListening(true);
  Node* pitch = newRect(&root, 540, 1500, 1080, 400);
  pitch->onTouch = [&](const TouchEvent&) { return ++touches, true; };
  auto tapAll = [&] {
    for (auto [x, y] : {std::pair{100.f, 100.f}, {400.f, 100.f}, {900.f, 100.f}, {540.f, 1500.f}}) {
      input.touch(TouchEvent::Phase::Began, x, y, 1);
      input.touch(TouchEvent::Phase::Ended, x, y, 1);
    }
  };
  struct Row {
    const char* what;
    double afterMs;  // since the screen came on view
    bool taken;
  } rows_[] = {{"at once", 0, false}, {"40 ms", 40, false}, {"250 ms", 250, false},
               {"just short", Input::kTapHoldMs - 1, false}, {"when over", Input::kTapHoldMs, true}};
  // The limits are tested on both sides: one millisecond short of kTapHoldMs is still held, and
  // exactly kTapHoldMs is over.
  for (const Row& r : rows_) {
    clock.set(1000);
    scenes.gotoScene("a");  // on view again: its hold starts over
    clock.set(1000 + r.afterMs);
    EXPECT_EQ(input.takesTaps(), r.taken) << r.what;
    pressed = rows = touches = 0;
    tapAll();
    EXPECT_EQ(pressed, r.taken ? 1 : 0) << r.what;
    EXPECT_EQ(rows, r.taken ? 1 : 0) << r.what;
    EXPECT_EQ(slider.value() > 0, r.taken) << r.what;
    // One count for Began and one for Ended, whether or not taps are held.
    EXPECT_EQ(touches, 2) << r.what << ": the pitch's touches are never held";
    slider.setValue(0);
  }
  // A modal overlay shown, and hidden again, holds the taps of what is then on view.
  clock.set(5000);
  scenes.showOverlay("over");
  EXPECT_FALSE(input.takesTaps());
  // By now the overlay's own hold has run out, so the refusal below can only come from the new
  // hold that hiding it starts.
  clock.set(5000 + Input::kTapHoldMs);
  scenes.hideOverlay();
  EXPECT_FALSE(input.takesTaps());
  pressed = 0;
  tapAll();
  EXPECT_EQ(pressed, 0);
}

}  // namespace
}  // namespace kv
