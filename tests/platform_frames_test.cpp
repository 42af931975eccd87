// What a frame shows and when: the pacing arithmetic, the picture fingerprint that lets an
// unchanged screen skip drawing, and bodies drawn between two physics steps.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/pacing.h"
#include "platform/physics.h"
#include "platform/picture.h"
#include "platform/scenes.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace kv {
namespace {

constexpr double kPeriod = 1000.0 / 60.0;

// Runs frames whose work takes workMs, presenting as the engine's loop does, and returns
// each frame's clock; present waits for the next refresh when the display paces.
std::vector<double> runFrames(FramePacer& pacer, int frames, double workMs, bool displayWaits) {
  double now = 0;
  pacer.start(now);
  std::vector<double> clocks;
  for (int f = 0; f < frames; ++f) {
    clocks.push_back(pacer.beginFrame(now));
    now += workMs;
    if (!pacer.sleepsBeforePresent()) {
      if (displayWaits) now = std::ceil(now / kPeriod) * kPeriod;  // next refresh
      pacer.presented(now, true);
    } else {
      now = std::max(now, pacer.deadline());
      pacer.presented(now, false);
    }
  }
  return clocks;
}

TEST(FramePacing, LearnsWhetherTheDisplayWaitsThenMovesOnePeriodAFrame) {
  struct Case {
    const char* name;
    bool displayWaits;
    double workMs;
  };
  for (const Case c : {Case{"vsync honoured", true, 3}, Case{"no vsync", false, 3}, Case{"no vsync, slow", false, 9}}) {
    FramePacer pacer(kPeriod);
    const auto clocks = runFrames(pacer, 200, c.workMs, c.displayWaits);
    EXPECT_FALSE(pacer.learning()) << c.name;
    EXPECT_EQ(pacer.displayPaces(), c.displayWaits) << c.name;
    // After learning, every frame's clock is exactly one period after the one before.
    for (std::size_t i = 60; i < clocks.size(); ++i)
      EXPECT_NEAR(clocks[i] - clocks[i - 1], kPeriod, 1e-9) << c.name << " frame " << i;
  }
}

TEST(FramePacing, AFrameThatOverrunsSkipsToTheNextPeriodAhead) {
  FramePacer pacer(kPeriod);
  runFrames(pacer, 60, 2, false);
  ASSERT_FALSE(pacer.displayPaces());
  const double before = pacer.deadline();
  // The next frame begins 2.5 periods late: it is shown at the first deadline still ahead.
  const double clock = pacer.beginFrame(before + 2.5 * kPeriod);
  EXPECT_GT(pacer.deadline(), before + 2.5 * kPeriod);
  EXPECT_LE(pacer.deadline(), before + 3.5 * kPeriod);
  EXPECT_NEAR(std::remainder(clock, kPeriod), 0, 1e-6);  // a whole number of periods
}

TEST(FramePacing, PresentsThatStopWaitingForTheDisplayFallBackToDeadlines) {
  FramePacer pacer(kPeriod);
  runFrames(pacer, 60, 3, true);
  ASSERT_TRUE(pacer.displayPaces());
  double now = pacer.deadline();
  for (int f = 0; f < 40 && pacer.displayPaces(); ++f) {
    pacer.beginFrame(now);
    now += 2;  // presents return at once now
    pacer.presented(now, true);
  }
  EXPECT_FALSE(pacer.displayPaces());
}

TEST(FramePacing, FramesCalledFasterThanTheDisplayNeverRunTheClockAhead) {
  FramePacer pacer(kPeriod);
  runFrames(pacer, 60, 3, true);
  ASSERT_TRUE(pacer.displayPaces());
  double now = pacer.deadline();
  for (int f = 0; f < 600; ++f) {  // a host calling at 120 Hz what it takes for 60 Hz
    const double clock = pacer.beginFrame(now);
    EXPECT_LE(clock, now + 2 * kPeriod + 1e-6) << "frame " << f;
    now += kPeriod / 2;
    pacer.presented(now, true);
  }
}

// The game clock moves with the physics steps it stands for, however late a frame comes.
TEST(StepClock, AFrameLateByAnyStretchMovesTheGameByTheStepsItTakesAndNoMore) {
  struct Case {
    const char* name;
    double displayPeriod;  // ms between shown frames
    double lateMs;         // how much later than its period one frame is shown
  };
  for (const Case c : {Case{"on time at 60 Hz", kPeriod, 0}, Case{"a frame 40 ms late", kPeriod, 40},
                       Case{"a page hidden 10 s", kPeriod, 10000}, Case{"120 Hz, 10 s late", kPeriod / 2, 10000}}) {
    StepClock clock;
    double shown = 0;
    for (int f = 0; f < 30; ++f) clock.advance(shown += c.displayPeriod);
    const long stepsBefore = clock.steps();
    const double clockBefore = clock.now();
    const int steps = clock.advance(shown += c.displayPeriod + c.lateMs);
    EXPECT_LE(steps, StepClock::kMaxStepsPerFrame) << c.name;
    EXPECT_EQ(clock.steps() - stepsBefore, steps) << c.name;
    // The clock stands where the steps taken stand (between two of them at 120 Hz).
    EXPECT_LE(clock.now(), static_cast<double>(clock.steps()) * kPeriod + 1e-6) << c.name;
    EXPECT_GT(clock.now(), static_cast<double>(clock.steps() - 1) * kPeriod) << c.name;
    EXPECT_LE(clock.now() - clockBefore, StepClock::kMaxStepsPerFrame * kPeriod + 1e-6) << c.name;
    // And frames on time afterwards take one step a period again, the stretch left out for good.
    const double leftOut = clock.leftOutMs();
    for (int f = 0; f < 60; ++f) clock.advance(shown += c.displayPeriod);
    EXPECT_NEAR(clock.now(), shown - leftOut, 1e-6) << c.name;
    EXPECT_NEAR(static_cast<double>(clock.steps()), std::ceil(clock.now() / kPeriod - 1e-4), 0) << c.name;
  }
}

TEST(StepClock, AtOtherDisplayRatesFramesAreDrawnBetweenTheLastTwoSteps) {
  StepClock clock;
  double shown = 0;
  std::vector<int> steps;
  std::vector<double> fractions;
  for (int f = 0; f < 6; ++f) {
    steps.push_back(clock.advance(shown += kPeriod / 2));
    fractions.push_back(clock.drawnFraction());
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 0, 1, 0, 1, 0}));
  for (std::size_t i = 0; i < fractions.size(); ++i) EXPECT_NEAR(fractions[i], i % 2 ? 1.0 : 0.5, 1e-6) << i;
}

struct Picture {
  std::unique_ptr<Node> root = std::make_unique<Node>(NodeKind::Group);
  std::uint64_t fingerprint() {
    Node* layers[] = {root.get()};
    return pictureFingerprint(layers);
  }
};

TEST(PictureFingerprint, ChangesWithEveryDrawnPropertyAndOnlyThen) {
  Picture p;
  Node* group = newGroup(p.root.get(), 10, 20);
  Node* text = newText(group, "0:56", 100, 100);
  Node* ring = newCircle(group, 300, 300, 50);
  Node* flag = newImage(group, "Images/Teams/Chile_flag.png", 300, 300, 90, 90);
  Node* hidden = newRect(p.root.get(), 0, 0, 10, 10);
  hidden->visible = false;
  const std::uint64_t base = p.fingerprint();
  EXPECT_EQ(p.fingerprint(), base);
  hidden->x = 500;  // not drawn, not a change
  EXPECT_EQ(p.fingerprint(), base);

  struct Change {
    const char* name;
    std::function<void()> apply, undo;
  };
  const Change changes[] = {
      {"text", [&] { text->setText("0:55"); }, [&] { text->setText("0:56"); }},
      {"text colour", [&] { text->fill.r = 0.5f; }, [&] { text->fill.r = 1; }},
      {"group moved", [&] { group->y = 21; }, [&] { group->y = 20; }},
      {"ring colour", [&] { ring->fill.g = 0; }, [&] { ring->fill.g = 1; }},
      {"image turned", [&] { flag->rotation = 3; }, [&] { flag->rotation = 0; }},
      {"image changed", [&] { flag->image = "Images/Teams/Chad_flag.png"; },
       [&] { flag->image = "Images/Teams/Chile_flag.png"; }},
      {"faded", [&] { group->alpha = 0.5f; }, [&] { group->alpha = 1; }},
      {"shown", [&] { hidden->visible = true; }, [&] { hidden->visible = false; }},
      {"to front", [&] { ring->toFront(); }, [&] { flag->toFront(); }},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_NE(p.fingerprint(), base) << c.name;
    c.undo();
    EXPECT_EQ(p.fingerprint(), base) << c.name;
  }
}

TEST(DrawnPoses, BodiesAreDrawnBetweenTheLastTwoStepsAndNeverSweptAfterATeleport) {
  Physics physics;
  physics.start();
  BodyDef def;
  def.kind = BodyKind::moving;
  def.x = 100;
  def.y = 100;
  def.radius = 10;
  const BodyId ball = physics.createBody(def);
  physics.setLinearVelocity(ball, 600, 0);  // 10 units a step
  physics.step();
  const CanvasVector after = physics.position(ball);
  ASSERT_GT(after.x, 105);

  // At 60 Hz (fraction 1) the drawn pose is the rules' pose, exactly.
  EXPECT_EQ(physics.drawnPosition(ball).x, after.x);
  physics.setDrawnFraction(0.5);
  EXPECT_NEAR(physics.drawnPosition(ball).x, (100 + after.x) / 2, 1e-3);
  EXPECT_EQ(physics.position(ball).x, after.x);  // rules still read the step's end

  physics.setPosition(ball, 540, 960);  // kick-off: drawn there at once
  EXPECT_NEAR(physics.drawnPosition(ball).x, 540, 1e-3);
  EXPECT_NEAR(physics.drawnPosition(ball).y, 960, 1e-3);

  physics.setPosition(ball, 100, 100);
  physics.step();
  physics.pause();  // a paused world is drawn where it stands
  EXPECT_EQ(physics.drawnPosition(ball).x, physics.position(ball).x);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A screen of two plates, the top one last.
class PlatesScene : public Scene {
public:
  using Scene::Scene;
  void create() override {
    newRect(&view(), 540, 960, 1080, 1920, {0.1f, 0.2f, 0.3f, 1});
    newRect(&view(), 540, 1500, 600, 120, {1, 1, 1, 1});
  }
};

// The same in a real (dummy-driver) window: an unchanged screen draws nothing at all.
TEST(WindowFrames, AnUnchangedScreenDrawsNothingAndAChangeDrawsOnce) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  char pattern[] = "/tmp/korvalo-test-XXXXXX";
  const std::string docs = mkdtemp(pattern);
  {
    Engine engine({/*headless=*/false, false, docs, KORVALO_TEST_RESOURCES});
    std::string error;
    if (!engine.init(error)) GTEST_SKIP() << error;
    for (const char* name : {"first", "second"})
      engine.scenes().add(name, [](Services& s) { return std::make_unique<PlatesScene>(s); });
    ASSERT_TRUE(engine.scenes().gotoScene("first"));
    engine.frame();
    ASSERT_EQ(engine.framesDrawn(), 1);
    for (int f = 0; f < 30; ++f) engine.frame();
    EXPECT_EQ(engine.framesDrawn(), 1);

    Node& button = *engine.scenes().current()->view().children().back();
    button.alpha = 0.5f;
    engine.frame();
    engine.frame();
    EXPECT_EQ(engine.framesDrawn(), 2);
    ASSERT_TRUE(engine.scenes().gotoScene("second"));
    engine.frame();
    EXPECT_EQ(engine.framesDrawn(), 3);
  }
  std::filesystem::remove_all(docs);
}

}  // namespace
}  // namespace kv
