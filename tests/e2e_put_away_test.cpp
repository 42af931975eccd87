// A game that is put away (its window minimised or hidden, the app sent to the background)
// pauses a running match exactly as Escape would, stops its sound and draws nothing until it
// comes back; a menu only stops drawing. In a real (dummy-driver) window, through the events
// SDL delivers.
#include <gtest/gtest.h>

#include "app/sessionVariables.h"
#include "app/startup.h"
#include "e2e_support.h"
#include "platform/engine.h"
#include "scenes/registry.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace kv {
namespace {

void push(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  e.window.event = windowEvent;
  SDL_PushEvent(&e);
}

struct Way {
  const char* name;
  Uint32 awayType;
  Uint8 awayWindowEvent;
  Uint32 backType;
  Uint8 backWindowEvent;
};

constexpr Way kWays[] = {
    {"window minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
    {"window hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN},
    {"app in the background", SDL_APP_WILLENTERBACKGROUND, 0, SDL_APP_DIDENTERFOREGROUND, 0},
};

class PutAway : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine_ = std::make_unique<Engine>(EngineConfig{/*headless=*/false, false, docs_.path(), KORVALO_TEST_RESOURCES});
    std::string error;
    if (!engine_->init(error)) GTEST_SKIP() << error;
    registerScenes(engine_->scenes());
    startUp(engine_->storage(), engine_->session(), engine_->audio(), StartOptions{1});
    // Making the renderer may hide and show the new window once; the first frame hears of it.
    ASSERT_TRUE(engine_->scenes().gotoScene("mainMenu"));
    frames(1);
  }
  void frames(int n) {
    for (int f = 0; f < n; ++f) engine_->frame();
  }
  void startMatch() {
    Session& s = engine_->session();
    s.set(var::homeTeam, "Brazil");
    s.set(var::awayTeam, "Chile");
    s.set(var::gameCondition, "normal");
    ASSERT_TRUE(engine_->scenes().gotoScene("matchesHandler.standardMatch"));
    frames(3);
  }
  std::vector<std::string> bodies() const { return engine_->scenes().current()->describeBodies(); }

  test::TempDir docs_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(PutAway, ARunningMatchPausesAsEscapeWouldAndWaitsWhenItComesBack) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    startMatch();
    ASSERT_FALSE(engine_->away());
    ASSERT_EQ(engine_->scenes().overlayName(), "");
    ASSERT_TRUE(engine_->audio().isPlaying(2));  // the crowd
    push(way.awayType, way.awayWindowEvent);
    frames(1);
    EXPECT_TRUE(engine_->away());
    EXPECT_EQ(engine_->scenes().overlayName(), "matchesHandler.pause");
    EXPECT_TRUE(engine_->audio().isPaused(2));  // as the pause button leaves it
    EXPECT_TRUE(engine_->audio().suspended());
    const auto stillBodies = bodies();
    const long drawn = engine_->framesDrawn();
    frames(20);
    EXPECT_EQ(engine_->framesDrawn(), drawn);  // nothing is drawn while put away
    EXPECT_EQ(bodies(), stillBodies);

    push(way.backType, way.backWindowEvent);
    frames(10);
    EXPECT_FALSE(engine_->away());
    EXPECT_FALSE(engine_->audio().suspended());
    EXPECT_GT(engine_->framesDrawn(), drawn);  // the paused match is shown again
    EXPECT_EQ(engine_->scenes().overlayName(), "matchesHandler.pause");
    EXPECT_TRUE(engine_->audio().isPaused(2));
    EXPECT_EQ(bodies(), stillBodies);  // and waits for the player

    // The overlay is the Escape one: "Resume" goes on with the match.
    EXPECT_TRUE(engine_->scenes().key("escape"));
    frames(10);
    EXPECT_EQ(engine_->scenes().overlayName(), "");
    EXPECT_FALSE(engine_->audio().isPaused(2));
    EXPECT_FALSE(engine_->services().physics.paused());
    engine_->scenes().gotoScene("mainMenu");
    engine_->scenes().removeScene("matchesHandler.standardMatch");
    frames(1);
  }
}

TEST_F(PutAway, AMenuOnlyStopsDrawingAndAFingerStillDownIsLetGo) {
  ASSERT_TRUE(engine_->scenes().gotoScene("settings"));
  frames(2);
  // A finger that went down before the window was minimised never lifts for the game.
  const float x = engine_->scenes().current()->view().children().back()->x;
  engine_->input().touch(TouchEvent::Phase::Began, x, 960, 7);
  EXPECT_TRUE(engine_->input().touching());
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
  frames(1);
  EXPECT_FALSE(engine_->input().touching());
  EXPECT_EQ(engine_->scenes().currentName(), "settings");
  EXPECT_EQ(engine_->scenes().overlayName(), "");
  const long drawn = engine_->framesDrawn();
  frames(5);
  EXPECT_EQ(engine_->framesDrawn(), drawn);
  push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
  frames(1);
  EXPECT_EQ(engine_->framesDrawn(), drawn + 1);
  EXPECT_EQ(engine_->scenes().currentName(), "settings");
}

}  // namespace
}  // namespace kv
