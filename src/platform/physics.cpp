#include "platform/physics.h"

#include <box2d/box2d.h>

namespace kv {

Physics::Physics() = default;
Physics::~Physics() = default;

void Physics::start() {
  world_ = std::make_unique<b2World>(b2Vec2(0, 0));
  paused_ = false;
}

void Physics::stop() { world_.reset(); }

void Physics::step() {
  if (!world_ || paused_) return;
  world_->Step(kStepSeconds, 8, 3);
}

}  // namespace kv
