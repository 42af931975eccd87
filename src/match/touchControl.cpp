#include "match/touchControl.h"

#include <algorithm>

#include "match/pitch.h"
#include "match/pitchGeometry.h"

namespace kv {

TouchControl::TouchControl(Pitch& pitch, Side own, bool shared) : pitch_(pitch), side_(own), shared_(shared) {
  for (int i = 0; i < pitch_.playersPerSide(); ++i) rings_[static_cast<std::size_t>(i)] = restingRing(i);
}

Rgb TouchControl::restingRing(int index) const { return pitch_.isGoalkeeper(side_, index) ? kKeeperRing : kFieldRing; }

void TouchControl::pick(Vec2 point) {
  // Tested in index order, so of two players under the finger the higher index wins.
  const int before = held_;
  for (int i = 0; i < pitch_.playersPerSide(); ++i) {
    if (distance(point, pitch_.playerPosition(side_, i)) < pitch::kPlayerRadius) {
      held_ = i;
      holdMs_ = 0;
    }
  }
  // A player still held from a touch that never ended lets go when another is picked.
  if (before >= 0 && before != held_) rings_[static_cast<std::size_t>(before)] = restingRing(before);
}

bool TouchControl::playerUnder(Vec2 point) const {
  for (int i = 0; i < pitch_.playersPerSide(); ++i)
    if (distance(point, pitch_.playerPosition(side_, i)) < pitch::kPlayerRadius) return true;
  return false;
}

void TouchControl::began(Vec2 point, long finger) {
  // The same id beginning again is a new touch of the owner: its old one is gone.
  if (owner_ && *owner_ != finger) return;
  if (shared_ && !owner_ && !playerUnder(point)) return;
  owner_ = finger;
  focus_ = true;
  pick(point);
}

void TouchControl::moved(Vec2 point, long finger) {
  if (owner_ == finger && held_ < 0) pick(point);
  // A free finger sliding onto one of this side's players takes it as a touch would.
  else if (shared_ && !owner_ && playerUnder(point))
    began(point, finger);
}

void TouchControl::cancelled(long finger) {
  if (owner_ != finger) return;
  owner_.reset();
  focus_ = false;
}

void TouchControl::letGo() {
  owner_.reset();
  focus_ = false;
  held_ = -1;
  for (int i = 0; i < pitch_.playersPerSide(); ++i) rings_[static_cast<std::size_t>(i)] = restingRing(i);
}

void TouchControl::ended(Vec2 point, long finger) {
  if (owner_ != finger) return;
  owner_.reset();
  focus_ = false;
  if (held_ < 0) return;
  const Vec2 centre = pitch_.playerPosition(side_, held_);
  const double dx = point.x - centre.x, dy = point.y - centre.y;
  const double length = modulus(dx, dy);
  // A release on the very centre gives no direction: the player keeps its velocity.
  if (length > 0) {
    const double speed = holdMs_ * kLaunchSpeedPerMs;
    pitch_.setPlayerVelocity(side_, held_, {dx / length * speed, dy / length * speed});
  }
  rings_[static_cast<std::size_t>(held_)] = restingRing(held_);
  held_ = -1;
}

void TouchControl::showCharge() {
  const auto fade = static_cast<float>(kChargeRingLevel * (1.0 - holdMs_ / kBoostCapMs));
  rings_[static_cast<std::size_t>(held_)] = {kChargeRingLevel, fade, fade};
}

}  // namespace kv
