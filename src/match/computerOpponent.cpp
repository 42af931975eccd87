#include "match/computerOpponent.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "match/pitch.h"
#include "match/pitchGeometry.h"
#include "match/touchControl.h"
#include "platform/random.h"

namespace kv {

using namespace pitch;

namespace {

// Seen from the computer's side: its own goal line at the top, the player's at the bottom.
constexpr double kOwnGoalLineY = kAwayGoalLineY;
constexpr double kTargetGoalLineY = kHomeGoalLineY;
constexpr Vec2 kOwnGoalCentre{kCentreX, kOwnGoalLineY};
// A field player more than a tenth of the pitch inside its own half is back in defence.
constexpr double kDefendersBackY = kCentreY - kPitchLength / 10;  // 870
// The ball's line points at the goal area when it meets the goal line within this band,
// 1.2 goal mouths wide.
constexpr double kGoalAreaHalfWidth = 1.2 * kGoalMouthWidth / 2;  // 270 .. 810
// A ball closer than this to the computer's own goal line hugs it.
constexpr double kHugDistance = 1.3 * kBallRadius;  // 42.25
// Attack power depends on whether the striker is farther than this from the ball.
constexpr double kCloseToBall = 125;
// Aim errors spread over the ball's radius plus a player's.
constexpr double kAimSpread = kBallRadius + kPlayerRadius;  // 97.5
// The goalkeeper throws itself at a ball within its box plus a player's reach, and
// otherwise walks back to one player radius in front of its goal-line centre.
constexpr double kKeeperReach = kBoxRadius + kPlayerRadius;           // 290
constexpr Vec2 kKeeperSpot{kCentreX, kOwnGoalLineY + kPlayerRadius};  // (540, 335)
constexpr double kKeeperStraying = kBoxRadius;
// The keeper's two distances are weighed every tick once its period is over: squared.
const double kKeeperReachSquared = leastSquareReaching(kKeeperReach);
const double kKeeperStrayingSquared = greatestSquareWithin(kKeeperStraying);
const double kCloseToBallSquared = greatestSquareWithin(kCloseToBall);

// Powers are hold-equivalent milliseconds; a fractional bound is cut to its whole part.
constexpr int kFirstPowerMin = 100, kFirstPowerMax = 300;
constexpr int kFarAttackMin = 500, kFarAttackMax = 750;
constexpr int kNearAttackMin = 250, kNearAttackMax = 500;
constexpr int kForwardDefendMin = 187, kForwardDefendMax = 375;
constexpr int kBackDefendMin = 1, kBackDefendMax = 187;
constexpr int kKeeperReturnMin = 150, kKeeperReturnMax = 225;
constexpr int kHalflineMin = 250, kHalflineMax = 750;
constexpr int kHalflineReturnMin = 150, kHalflineReturnMax = 187;

std::optional<double> ballCrossing(Vec2 ball, Vec2 velocity) {
  if (velocity.y == 0) return std::nullopt;
  return ball.x + velocity.x / velocity.y * (kTargetGoalLineY - ball.y);
}

std::optional<double> playerCrossing(Vec2 player, Vec2 ball) {
  if (ball.y == player.y) return std::nullopt;
  return player.x + (ball.x - player.x) * (kTargetGoalLineY - player.y) / (ball.y - player.y);
}

bool hugsOwnGoalLine(Vec2 ball) { return ball.y - kOwnGoalLineY < kHugDistance; }

}  // namespace

const QualityRow& qualityRow(int quality) {
  const int q = std::clamp(quality, kMinComputerQuality, kMaxComputerQuality);
  return kComputerQualityTable[static_cast<std::size_t>(q - kMinComputerQuality)];
}

SideView::SideView(Pitch& pitch, Side side) : pitch_(pitch), side_(side), mirrored_(side == Side::home) {}

Vec2 SideView::ballVelocity() const {
  const Vec2 v = pitch_.ballVelocity();
  return mirrored_ ? Vec2{-v.x, -v.y} : v;
}

void SideView::launch(int index, Vec2 velocity) {
  pitch_.setPlayerVelocity(side_, index, mirrored_ ? Vec2{-velocity.x, -velocity.y} : velocity);
}

ComputerOpponent::ComputerOpponent(Pitch& pitch, Side side, int quality, Random& random)
    : pitch_(pitch),
      view_(pitch, side),
      row_(qualityRow(quality)),
      routine_(pitch.rules().routine),
      random_(random),
      ballBounce_(pitch.ballBounce()),
      fieldCount_(pitch.playersPerSide() - (pitch.isGoalkeeper(side, 0) ? 1 : 0)) {
  setLastPower(random_.integer(kFirstPowerMin, kFirstPowerMax));
  if (routine_ == ComputerRoutine::fourASide)
    chosen_ = randomFieldPlayer();
  else
    chosen_ = pitch.playersPerSide() - 1;  // the one field player
}

// The wait is worked out once a move, not every tick it is compared with.
void ComputerOpponent::setLastPower(int power) {
  lastPower_ = power;
  switch (routine_) {
    case ComputerRoutine::fourASide: fieldWait_ = kFourASidePowerWait * lastPower_ + row_.fieldPauseMs; break;
    case ComputerRoutine::twoVsTwo: fieldWait_ = kTwoVsTwoPowerWait * lastPower_ + row_.fieldPauseMs; break;
    case ComputerRoutine::halfline: fieldWait_ = kHalflinePowerWait * lastPower_ + row_.halflinePauseMs; break;
  }
}

void ComputerOpponent::tick(double dtMs) {
  PitchBodies bodies;
  pitch_.read(bodies);
  tick(dtMs, bodies);
}

[[gnu::hot]] void ComputerOpponent::tick(double dtMs, const PitchBodies& bodies) {
  view_.look(bodies);
  if (routine_ == ComputerRoutine::halfline) {
    halflineRoutine(dtMs);
    return;
  }
  fieldRoutine(dtMs);
  keeperRoutine(dtMs);
}

int ComputerOpponent::randomFieldPlayer() { return random_.integer(1, fieldCount_); }

int ComputerOpponent::defendersBack() const {
  int back = 0;
  for (int i = 1; i <= fieldCount_; ++i)
    if (view_.player(i).y < kDefendersBackY) ++back;
  return back;
}

void ComputerOpponent::choosePlayer(Vec2 ball, Vec2 ballVelocity, int back) {
  // Goal-side players stand between the ball and their own goal.
  const auto crossing = ballCrossing(ball, ballVelocity);
  if (crossing && *crossing > kCentreX - kGoalAreaHalfWidth && *crossing < kCentreX + kGoalAreaHalfWidth) {
    int nearest = -1;
    double best = 0;
    for (int i = 1; i <= fieldCount_; ++i) {
      const Vec2 p = view_.player(i);
      if (p.y >= ball.y) continue;
      const double d = distance(p, ball);
      if (nearest < 0 || d < best) nearest = i, best = d;
    }
    chosen_ = nearest >= 0 ? nearest : randomFieldPlayer();
    return;
  }
  int highest = -1;
  for (int i = 1; i <= fieldCount_; ++i)
    if (view_.player(i).y < ball.y) highest = i;
  chosen_ = highest >= 0 ? highest : randomFieldPlayer();
  if (back == 0 && row_.quality >= 3) chosen_ = randomFieldPlayer();
  if (row_.quality == 1) chosen_ = randomFieldPlayer();
}

double ComputerOpponent::aimError() {
  switch (row_.aim) {
    case AimError::wide: return 2 * (random_.fraction() - 0.5) * kAimSpread;
    case AimError::narrow: return (random_.fraction() - 0.5) * kAimSpread;
    case AimError::none: return 0;
  }
  return 0;
}

double ComputerOpponent::attackAimX(Vec2 ball, Vec2 player, bool besideGoalLineBall) {
  const double b = ballBounce_;
  // Past R (or between L and the centre) a shot off the side line still finds the goal.
  const double reach = kRoomBesideMouth * (1 + b) / 2;
  const double right = kGoalMouthRightX + reach, left = kGoalMouthLeftX - reach;
  // A line meeting the goal line inside a mirror window reaches the goal off a side line.
  const double windowHalf = kBoxRadius * b;
  const double windowRight = kCentreX + kCentreX * (1 + b), windowLeft = kCentreX - kCentreX * (1 + b);
  const auto inWindow = [&](double c, double centre) { return c > centre - windowHalf && c < centre + windowHalf; };

  const double e = aimError();
  const double r = random_.fraction();
  const auto c = playerCrossing(player, ball);
  double x;
  if (c && ((*c > kGoalMouthLeftX && *c < kGoalMouthRightX) || inWindow(*c, windowRight) || inWindow(*c, windowLeft)))
    x = ball.x + (r - 0.5) * kBallRadius + e;  // through the ball's centre
  else if (c && (*c > right || (*c > left && *c < kCentreX)))
    x = ball.x - r * kBallRadius + e;  // its left half sends it to the right
  else
    x = ball.x + r * kBallRadius + e;  // its right half sends it to the left
  // A ball on the computer's own goal line is knocked along it towards the nearer side.
  if (besideGoalLineBall && hugsOwnGoalLine(ball))
    x = ball.x > kCentreX ? ball.x - kPlayerRadius : ball.x + kPlayerRadius;
  return x;
}

void ComputerOpponent::strike(int index, Vec2 player, Vec2 aim, Vec2 ballVelocity, double speed) {
  const double heading = hitIt(getAngle(aim.x - player.x, aim.y - player.y), getAngle(ballVelocity.x, ballVelocity.y),
                               modulus(ballVelocity.x, ballVelocity.y), speed);
  view_.launch(index, velocityAlong(heading, speed));
}

void ComputerOpponent::headFor(int index, Vec2 player, Vec2 target, double speed) {
  const double dx = target.x - player.x, dy = target.y - player.y;
  const double length = modulus(dx, dy);
  if (length == 0) return;  // already there: no direction to go
  view_.launch(index, {dx / length * speed, dy / length * speed});
}

[[gnu::hot]] void ComputerOpponent::fieldRoutine(double dtMs) {
  decisionMs_ += dtMs;
  if (!(decisionMs_ > fieldWaitMs())) return;
  decisionMs_ = 0;
  const Vec2 ballVelocity = view_.ballVelocity();
  const Vec2 ball = view_.ball();
  const bool fourASide = routine_ == ComputerRoutine::fourASide;
  const int back = fourASide ? defendersBack() : 1;
  if (fourASide) choosePlayer(ball, ballVelocity, back);
  const Vec2 p = view_.player(chosen_);

  Stance stance;
  if (hugsOwnGoalLine(ball))
    stance = Stance::attack;
  else if (back == 0 || p.y > ball.y)
    stance = Stance::defend;
  else
    stance = Stance::attack;

  const int flip = random_.integer(1, row_.flipOneIn);
  if (stance == Stance::attack) {
    if (flip == 1 && ball.y < kCentreY) stance = Stance::defend;
  } else if (flip == 1) {
    stance = Stance::attack;
  }

  if (stance == Stance::attack)
    setLastPower(squaredDistance(p, ball) > kCloseToBallSquared ? random_.integer(kFarAttackMin, kFarAttackMax)
                                                  : random_.integer(kNearAttackMin, kNearAttackMax));
  else
    setLastPower(p.y > kCentreY ? random_.integer(kForwardDefendMin, kForwardDefendMax)
                                : random_.integer(kBackDefendMin, kBackDefendMax));
  const double speed = lastPower_ * kLaunchSpeedPerMs;

  Vec2 aim;
  if (stance == Stance::attack) {
    aim = {attackAimX(ball, p, true), ball.y};
    strike(chosen_, p, aim, ballVelocity, speed);
  } else {
    // On the rim of the own box: the pitch half, or with nobody back the arc behind the
    // goal line left of the goal, where the box stops the player.
    const double r = random_.fraction();
    const double theta = (back == 0 || !fourASide) ? kPi + r * kPi / 3 : r * kPi;
    aim = {kCentreX + kBoxRadius * std::cos(theta), kOwnGoalLineY + kBoxRadius * std::sin(theta)};
    headFor(chosen_, p, aim, speed);
  }
  ++fieldMoves_;
  decision_ = {chosen_, stance, lastPower_, aim};
}

// Asked every tick once the period is over, while neither case applies: the questions stay
// here and the move goes to a function of its own, so the asking stays cheap.
[[gnu::hot]] void ComputerOpponent::keeperRoutine(double dtMs) {
  keeperMs_ += dtMs;
  if (!(keeperMs_ > row_.keeperPeriodMs)) return;
  const Vec2 ball = view_.ball();
  if (squaredDistance(ball, kOwnGoalCentre) < kKeeperReachSquared) {
    keeperStrike(ball);
  } else if (const Vec2 keeper = view_.player(0); squaredDistance(keeper, kKeeperSpot) > kKeeperStrayingSquared) {
    keeperReturn(keeper);
  }
  // Otherwise the timer keeps growing and the keeper acts as soon as one case applies.
}

void ComputerOpponent::keeperStrike(Vec2 ball) {
  keeperMs_ = 0;
  const int power = random_.integer(row_.strikeMin, row_.strikeMax);
  strike(0, view_.player(0), ball, view_.ballVelocity(), power * kLaunchSpeedPerMs);
  ++keeperMoves_;
}

void ComputerOpponent::keeperReturn(Vec2 keeper) {
  keeperMs_ = 0;
  const int power = random_.integer(kKeeperReturnMin, kKeeperReturnMax);
  headFor(0, keeper, kKeeperSpot, power * kLaunchSpeedPerMs);
  ++keeperMoves_;
}

[[gnu::hot]] void ComputerOpponent::halflineRoutine(double dtMs) {
  decisionMs_ += dtMs;
  if (!(decisionMs_ > fieldWaitMs())) return;
  decisionMs_ = 0;
  const Vec2 ballVelocity = view_.ballVelocity();
  const Vec2 ball = view_.ball();
  const Vec2 p = view_.player(chosen_);

  Stance stance;
  if (ball.y > kCentreY)
    stance = Stance::goalie;  // the ball is in the other half: guard the goal
  else if (p.y > ball.y)
    stance = Stance::defend;
  else
    stance = Stance::attack;
  setLastPower(random_.integer(kHalflineMin, kHalflineMax));
  const double speed = lastPower_ * kLaunchSpeedPerMs;

  Vec2 aim;
  switch (stance) {
    case Stance::attack:
      aim = {attackAimX(ball, p, false), ball.y};
      strike(chosen_, p, aim, ballVelocity, speed);
      break;
    case Stance::defend:
      // Come at the ball from the side it lies on, half a player's radius off centre.
      aim = {ball.x > p.x ? ball.x - kPlayerRadius / 2 : ball.x + kPlayerRadius / 2, ball.y};
      strike(chosen_, p, aim, ballVelocity, speed);
      break;
    case Stance::goalie: {
      aim = kKeeperSpot;
      const int back = random_.integer(kHalflineReturnMin, kHalflineReturnMax);
      headFor(chosen_, p, aim, back * kLaunchSpeedPerMs);
      break;
    }
  }
  ++fieldMoves_;
  decision_ = {chosen_, stance, lastPower_, aim};
}

}  // namespace kv
