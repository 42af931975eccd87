#pragma once
// One finger drives the player's side: touch a player (or slide onto one) to hold it,
// the boost charges while held, and lifting the finger launches the player straight at
// the point of release, at a speed growing with the hold up to a cap.
#include <algorithm>
#include <array>
#include <optional>

#include "match/modes.h"
#include "match/rgb.h"
#include "match/vectors.h"

namespace kv {

class Pitch;

constexpr double kFramesPerSecond = 60;
constexpr double kBoostCapMs = 750;
// Full charge launches at this speed (units per second), scaled to the frame rate.
constexpr double kTopSpeed = 1300 * kFramesPerSecond / 60;
// Launch speed per millisecond of hold; the computer moves on the same scale.
constexpr double kLaunchSpeedPerMs = kTopSpeed / kBoostCapMs;

constexpr Rgb kKeeperRing{0.85f, 0.85f, 0.0f};
constexpr Rgb kFieldRing{0.0f, 0.0f, 0.0f};
constexpr float kChargeRingLevel = 0.85f;  // light grey at the pick, red at full charge

class TouchControl {
public:
  // shared: two people play on one pitch, one side each, so a finger is this side's only
  // once it lands on (or slides onto) one of its players; a finger elsewhere is left free
  // for the other side, and blocks nobody.
  TouchControl(Pitch& pitch, Side own, bool shared = false);

  // Fingers are told apart by id. The finger whose touch begins while no other owns the
  // control owns it until it lifts or is cancelled; every other finger is ignored meanwhile,
  // so a second finger can neither pick nor launch.
  void began(Vec2 point, long finger = 0);
  void moved(Vec2 point, long finger = 0);
  void ended(Vec2 point, long finger = 0);
  // A cancelled touch is not a release: the player stays held and keeps charging, and the
  // finger gives up the control.
  void cancelled(long finger = 0);
  // The match is over: nothing is held, no finger owns the control, every ring rests.
  void letGo();

  // Each tick: the charge grows by dt up to the cap, held or not.
  void boostStep(double dtMs) { holdMs_ = std::min(holdMs_ + dtMs, kBoostCapMs); }
  // Each tick after the boost step: the held player's ring shows the charge.
  void chargeDisplayStep() {
    if (held_ >= 0) showCharge();
  }

  std::optional<long> owner() const { return owner_; }
  std::optional<int> held() const { return held_ < 0 ? std::nullopt : std::optional<int>(held_); }
  double holdMs() const { return holdMs_; }
  bool hasFocus() const { return focus_; }
  Rgb ringColour(int index) const { return rings_[static_cast<std::size_t>(index)]; }
  Rgb restingRing(int index) const;

private:
  void showCharge();
  void pick(Vec2 point);
  bool playerUnder(Vec2 point) const;

  Pitch& pitch_;
  Side side_;
  bool shared_ = false;
  int held_ = -1;
  double holdMs_ = 0;
  bool focus_ = false;
  std::optional<long> owner_;
  std::array<Rgb, kMaxPlayersPerSide> rings_{};
};

}  // namespace kv
