#pragma once
// The physics world over Box2D: zero gravity, a fixed 1/60 s step, pause and resume.
// Canvas units convert to metres here and nowhere else.
// (The frame loop calls step() once for every 1/60 s of clock time.)
#include <memory>

class b2World;

namespace kv {

constexpr float kUnitsPerMetre = 30.0f;
constexpr float kStepSeconds = 1.0f / 60.0f;

class Physics {
public:
  Physics();
  ~Physics();
  // Creates a fresh world (any previous one goes away with its bodies).
  void start();
  // Destroys the world and every body in it.
  void stop();
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool running() const { return world_ != nullptr; }
  bool paused() const { return paused_; }
  // One fixed step when running and not paused, then the after-collision events.
  void step();
  b2World* world() { return world_.get(); }

private:
  std::unique_ptr<b2World> world_;
  bool paused_ = false;
};

}  // namespace kv
