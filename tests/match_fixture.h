#pragma once
// Shared helpers of the match tests: a fresh documents folder, and a match driven by a
// fake clock exactly as the frame loop drives it (the clock moves 1000/60 ms, the match
// ticks, the world steps, and a keeper, the match scene's in its tests, takes what the
// engine reported).
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "e2e_support.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/matchEngine.h"
#include "match/pitch.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/session.h"
#include "platform/storage.h"

namespace kv::test {

constexpr double kFrameMs = 1000.0 / 60.0;

// The app tests' documents folder, with JSON reads and writes through the game's storage.
class MatchDocuments : public DocumentsDir {
protected:
  Json read(const std::string& name) const { return storage().readDocument(name).value_or(Json()); }
  void write(const std::string& name, const Json& value) { ASSERT_TRUE(storage().writeDocument(name, value)); }
};

inline MatchSetup setupFor(const std::string& mode, const std::string& win = "1 minute", int quality = 3,
                           bool knockout = false) {
  MatchSetup setup;
  setup.mode = mode;
  setup.winCondition = win;
  setup.opponentQuality = quality;
  setup.knockout = knockout;
  return setup;
}

// What takes the engine's events, each as it comes, with the rig's session and documents.
using MatchKeeper = std::function<void(const MatchEvent&, const MatchEngine&, Session&, const Storage&)>;

// A match on the fake clock. The computer is kept out of the way unless asked for, by
// leaving it at its first pause (quality 1 waits at least 2.7 s). What the engine reports
// goes to the keeper given, if any.
struct MatchRig {
  explicit MatchRig(const MatchSetup& setup, MatchControl control = {}, MatchKeeper keeper = {})
      : keeper(std::move(keeper)) {
    random.seed(7);
    engine = std::make_unique<MatchEngine>(physics, setup, random, control);
    engine->start(now);
    keep();
  }
  void frame() {
    now += kFrameMs;
    engine->tick(now);
    physics.step();
    keep();
  }
  // As the match scene does after each frame: the engine's events go to the keeper and are
  // cleared. The rig remembers them, so saw() sees every event since clearEvents().
  void keep() {
    for (const MatchEvent& e : engine->events()) {
      if (keeper) keeper(e, *engine, session, storage);
      seen.push_back(e);
    }
    engine->clearEvents();
  }
  void clearEvents() {
    keep();
    seen.clear();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until the match is over or the limit is reached; the number of frames run.
  int untilOver(int limit) {
    int n = 0;
    while (!engine->over() && n < limit) frame(), ++n;
    return n;
  }
  bool saw(MatchEventType type) {
    keep();
    for (const auto& e : seen)
      if (e.type == type) return true;
    return false;
  }
  Pitch& pitch() { return engine->pitch(); }
  void putBall(double x, double y, double vx = 0, double vy = 0) {
    physics.setPosition(pitch().ball(), x, y);
    physics.setLinearVelocity(pitch().ball(), vx, vy);
  }

  MatchKeeper keeper;
  TempDir docs;
  Storage storage{docs.path(), KORVALO_TEST_RESOURCES};
  Physics physics;
  Session session;
  Random random;
  std::unique_ptr<MatchEngine> engine;
  std::vector<MatchEvent> seen;
  double now = 1000;
};

// No computer on the away side: only what a test does moves anything.
inline MatchControl passive() {
  MatchControl control;
  control.awayComputer = false;
  return control;
}

// Lays the ball somewhere and runs one tick without a physics step, so it lies exactly there.
inline void tickWithBallAt(MatchRig& rig, double x, double y) {
  rig.putBall(x, y);
  rig.now += kFrameMs;
  rig.engine->tick(rig.now);
  rig.keep();
}

}  // namespace kv::test
