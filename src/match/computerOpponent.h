#pragma once
// The computer's side. Like the player it only launches its players, after pauses that
// grow with the power of its last move and shrink with its quality. The routines are
// written for a side that defends the top goal; a side defending the bottom goal is
// seen through the point mirror of the centre spot, so the same routines play it.
#include <array>
#include <cstdint>

#include "match/modes.h"
#include "match/pitch.h"
#include "match/pitchGeometry.h"
#include "match/vectors.h"

namespace kv {

class Random;

enum class AimError : std::uint8_t { wide, narrow, none };

struct QualityRow {
  int quality;
  double keeperPeriodMs;  // goalkeeper's reaction period
  double fieldPauseMs;    // extra pause between field moves
  int flipOneIn;          // stance flip chance, one in this many
  AimError aim;
  int strikeMin, strikeMax;  // goalkeeper strike power
  double halflinePauseMs;    // extra pause of the single halfline player
};

constexpr std::array<QualityRow, 6> kComputerQualityTable{{
    {1, 2000, 2500, 3, AimError::wide, 125, 187, 1500},
    {2, 1500, 2500, 4, AimError::wide, 125, 187, 1000},
    {3, 1500, 2000, 4, AimError::narrow, 125, 187, 1000},
    {4, 1000, 1500, 5, AimError::narrow, 250, 375, 500},
    {5, 1000, 1000, 5, AimError::none, 250, 375, 500},
    {6, 1000, 500, 5, AimError::none, 250, 375, 200},
}};

constexpr int kMinComputerQuality = 1, kMaxComputerQuality = 6;
// Qualities outside 1..6 play as the nearest one.
const QualityRow& qualityRow(int quality);

// Wait before the next field move: this many times the last power plus the row's pause.
constexpr double kFourASidePowerWait = 2.0;
constexpr double kTwoVsTwoPowerWait = 1.5;
constexpr double kHalflinePowerWait = 1.0;

// Where the computer's side stands, with its own goal at the top of the canvas, as the
// bodies were read for the tick (look() before the first question of a tick).
class SideView {
public:
  SideView(Pitch& pitch, Side side);
  Side side() const { return side_; }
  void look(const PitchBodies& bodies) { bodies_ = &bodies; }
  Vec2 player(int index) const { return toView(bodies_->player(side_, index)); }
  Vec2 ball() const { return toView(bodies_->ball()); }
  Vec2 ballVelocity() const;
  void launch(int index, Vec2 velocity);

private:
  Vec2 toView(Vec2 p) const { return mirrored_ ? Vec2{pitch::kMirrorX - p.x, pitch::kMirrorY - p.y} : p; }
  Pitch& pitch_;
  const PitchBodies* bodies_ = nullptr;
  Side side_;
  bool mirrored_;
};

enum class Stance : std::uint8_t { attack, defend, goalie };

// What the last field decision was, for tests and for watching the computer play.
struct FieldDecision {
  int player = -1;
  Stance stance = Stance::attack;
  int power = 0;
  Vec2 aim;  // aim point or target, in the side's view
};

class ComputerOpponent {
public:
  ComputerOpponent(Pitch& pitch, Side side, int quality, Random& random);

  // One match tick; dt is 0 while paused, so nothing grows then. The match hands both
  // computers the bodies it read for the tick; without them the computer reads its own.
  void tick(double dtMs, const PitchBodies& bodies);
  void tick(double dtMs);

  int quality() const { return row_.quality; }
  double decisionTimerMs() const { return decisionMs_; }
  double keeperTimerMs() const { return keeperMs_; }
  int lastPower() const { return lastPower_; }
  int chosenPlayer() const { return chosen_; }
  int fieldMoves() const { return fieldMoves_; }
  int keeperMoves() const { return keeperMoves_; }
  const FieldDecision& lastDecision() const { return decision_; }
  // The wait the field routine must exceed before its next move.
  double fieldWaitMs() const { return fieldWait_; }

private:
  void fieldRoutine(double dtMs);
  void keeperRoutine(double dtMs);
  [[gnu::noinline]] void keeperStrike(Vec2 ball);
  [[gnu::noinline]] void keeperReturn(Vec2 keeper);
  void halflineRoutine(double dtMs);
  void choosePlayer(Vec2 ball, Vec2 ballVelocity, int defendersBack);
  int randomFieldPlayer();
  int defendersBack() const;
  double aimError();
  double attackAimX(Vec2 ball, Vec2 player, bool besideGoalLineBall);
  void strike(int index, Vec2 player, Vec2 aim, Vec2 ballVelocity, double speed);
  void headFor(int index, Vec2 player, Vec2 target, double speed);
  void setLastPower(int power);

  Pitch& pitch_;
  SideView view_;
  const QualityRow& row_;
  ComputerRoutine routine_;
  Random& random_;
  double ballBounce_;
  int fieldCount_;
  double decisionMs_ = 0;
  double keeperMs_ = 0;
  int lastPower_ = 0;
  double fieldWait_ = 0;
  int chosen_ = 0;
  int fieldMoves_ = 0;
  int keeperMoves_ = 0;
  FieldDecision decision_;
};

}  // namespace kv
