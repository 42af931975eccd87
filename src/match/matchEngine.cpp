#include "match/matchEngine.h"

#include <algorithm>
#include <cstdio>

#include "match/pitchGeometry.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace kv {

using namespace pitch;

const WinCondition& winConditionFor(std::string_view label) {
  for (const WinCondition& rule : kWinConditionRules)
    if (rule.label == label) return rule;
  return kWinConditionRules.back();
}

std::string_view resultWord(const MatchResult& result) {
  return result.homeGoals > result.awayGoals ? "win" : result.homeGoals < result.awayGoals ? "lost" : "draw";
}

namespace {

// The ball lies wholly between the posts and wholly beyond their pitch ends.
bool betweenPosts(Vec2 ball) {
  return ball.x - kBallRadius > kGoalMouthLeftX && ball.x + kBallRadius < kGoalMouthRightX;
}
// Beyond a pitch end first: the ball is seldom there, so most ticks ask one question a goal.
bool inTopGoal(Vec2 ball) { return ball.y + kBallRadius < kAwayPostEndY && betweenPosts(ball); }
bool inBottomGoal(Vec2 ball) { return ball.y - kBallRadius > kHomePostEndY && betweenPosts(ball); }

}  // namespace

MatchEngine::MatchEngine(Physics& physics, const MatchSetup& setup, Random& random, MatchControl control)
    : physics_(physics),
      setup_(setup),
      control_(control),
      rules_(modeRules(setup.mode)),
      win_(winConditionFor(setup.winCondition)) {
  physics_.start();
  pitch_.emplace(physics_, rules_, setup_.venue, setup_.ball);
  touch_.emplace(*pitch_, Side::home, setup_.bothHuman);
  if (setup_.bothHuman)
    awayTouch_.emplace(*pitch_, Side::away, true);
  else if (control_.awayComputer)
    awayComputer_.emplace(*pitch_, Side::away, setup_.opponentQuality, random);
  if (control_.homeComputerQuality > 0)
    homeComputer_.emplace(*pitch_, Side::home, control_.homeComputerQuality, random);
  if (control_.hits)
    physics_.setContactListener([this](const ContactForce& contact) { onContact(contact.force); }, kHitSoundForce);

  remainingMs_ = win_.minutes * kMsPerMinute;
  showScore();
  if (timed())
    showClock(remainingMs_);
  else
    std::snprintf(centreText_.data(), centreText_.size(), "%d to win", win_.goalTarget);
  showCountdown();
}

MatchEngine::~MatchEngine() {
  physics_.clearContactListener();
  physics_.stop();
}

void MatchEngine::start(double nowMs) {
  if (started_) return;
  started_ = true;
  previousTickMs_ = nowMs;
  if (replay_) replay_->start = physics_.steps();
  push({MatchEventType::kickOffWhistle});
}

[[gnu::hot]] void MatchEngine::tick(double nowMs) {
  if (over()) return;
  if (!started_) start(nowMs);
  if (replay_) noteTick(nowMs);
  if (state_ == MatchState::quitting) {
    quitProcedure();
    return;
  }
  // A match whose world another match has since started (a kept match scene shown again)
  // stands still: its bodies are gone, and only pausing and quitting still work.
  if (!pitch_->inItsWorld()) return;
  // A clock that steps back never runs the match backwards.
  double dt = std::max(0.0, nowMs - previousTickMs_);
  previousTickMs_ = nowMs;
  const bool paused = state_ == MatchState::paused;
  if (paused) dt = 0;
  playedMs_ += dt;

  // The bodies are read once for every rule of the tick (the kick-off puts them back, so
  // they are read again after it).
  pitch_->read(bodies_);
  // While paused nothing moves, and a ball that reached a goal just before the pause is
  // counted on resuming, so the kick-off can never unfreeze a paused match.
  if (!paused) {
    if (rules_.sideCountdown)
      sideCheck(dt);
    else
      goalCheck();
  }
  if (state_ == MatchState::beforeKickOff) {
    pitch_->placeForKickOff();
    pitch_->read(bodies_);
    state_ = MatchState::playing;
  }
  if (timed())
    clockAndEndCheck(dt);
  else if (homeGoals_ >= win_.goalTarget || awayGoals_ >= win_.goalTarget)
    endMatch();
  if (over()) return;
  pitch_->keepUpright();
  // Rings are drawn at their players' positions, so they follow by construction.
  touch_->boostStep(dt);
  touch_->chargeDisplayStep();
  if (awayTouch_) {
    awayTouch_->boostStep(dt);
    awayTouch_->chargeDisplayStep();
  }
  if (awayComputer_) awayComputer_->tick(dt, bodies_);
  if (homeComputer_) homeComputer_->tick(dt, bodies_);
}

[[gnu::hot]] bool MatchEngine::goalCheck() {
  const Vec2 ball = bodies_.ball();
  if (inTopGoal(ball)) {
    scoreGoal(Side::home);
    return true;
  }
  if (inBottomGoal(ball)) {
    scoreGoal(Side::away);
    return true;
  }
  return false;
}

[[gnu::hot]] void MatchEngine::sideCheck(double dtMs) {
  if (goalCheck()) {
    resetCountdown();
    return;
  }
  const double y = bodies_.ball().y;
  const BallSide side = y > kCentreY + kHalfwayBand   ? BallSide::home
                        : y < kCentreY - kHalfwayBand ? BallSide::away
                                                      : BallSide::none;
  if (side == sideMemory_ && side != BallSide::none)
    countdownMs_ -= dtMs;
  else
    countdownMs_ = kCountdownMs;
  sideMemory_ = side;
  if (countdownMs_ <= 0 && side != BallSide::none) {
    // The side that kept the ball too long concedes.
    scoreGoal(side == BallSide::home ? Side::away : Side::home);
    resetCountdown();
    return;
  }
  showCountdown();
}

void MatchEngine::resetCountdown() {
  countdownMs_ = kCountdownMs;
  sideMemory_ = BallSide::none;
  showCountdown();
}

void MatchEngine::scoreGoal(Side scorer) {
  push({MatchEventType::goal, scorer});
  (scorer == Side::home ? homeGoals_ : awayGoals_) += 1;
  showScore();
  state_ = MatchState::beforeKickOff;
}

// A timed match's clock (a match to a goal target ends in tick itself).
[[gnu::hot]] void MatchEngine::clockAndEndCheck(double dtMs) {
  showClock(remainingMs_);
  remainingMs_ -= dtMs;
  if (remainingMs_ >= 0) return;
  if (setup_.knockout && homeGoals_ == awayGoals_) {
    // Golden goal: the clock holds at 0:00 in yellow until somebody scores.
    remainingMs_ = 0;
    if (!goldenGoal_) {
      goldenGoal_ = true;
      centreColour_ = kGoldenGoalColour;
      push({MatchEventType::goldenGoal});
    }
    return;
  }
  endMatch();
}

void MatchEngine::endMatch() {
  push({MatchEventType::finalWhistle});
  result_ = MatchResult{MatchEnding::played, homeGoals_, awayGoals_, goldenGoal_};
  push({MatchEventType::showMatchEnd});
  // A finger still down at the whistle launches nothing: the rings rest on the final picture.
  touch_->letGo();
  if (awayTouch_) awayTouch_->letGo();
  physics_.pause();
  state_ = MatchState::ended;
  noteEnd(false);
}

bool MatchEngine::finishWith(int homeGoals, int awayGoals, bool goldenGoal) {
  if (over() || state_ == MatchState::paused || state_ == MatchState::quitting) return false;
  if (setup_.knockout && homeGoals == awayGoals) return false;
  if (homeGoals < 0 || awayGoals < 0) return false;
  note(ReplayInputKind::finish, {static_cast<double>(homeGoals), static_cast<double>(awayGoals)}, goldenGoal ? 1 : 0);
  homeGoals_ = homeGoals;
  awayGoals_ = awayGoals;
  // Only a timed knockout can be decided by a golden goal.
  if (goldenGoal && setup_.knockout && timed()) goldenGoal_ = true;
  showScore();
  endMatch();
  return true;
}

void MatchEngine::quitProcedure() {
  result_ = MatchResult{MatchEnding::quit, homeGoals_, awayGoals_, false};
  push({MatchEventType::quit});
  physics_.pause();
  state_ = MatchState::left;
  noteEnd(true);
}

void MatchEngine::pause() {
  if (state_ != MatchState::playing && state_ != MatchState::beforeKickOff) return;
  note(ReplayInputKind::pause);
  physics_.pause();
  pausedFrom_ = state_;
  state_ = MatchState::paused;
}

bool MatchEngine::resume(bool quit) {
  if (state_ != MatchState::paused) return false;
  note(quit ? ReplayInputKind::quit : ReplayInputKind::resume);
  physics_.resume();
  // Paused before its first tick, the match still has its kick-off to come.
  state_ = quit ? MatchState::quitting : pausedFrom_;
  return true;
}

TouchControl* MatchEngine::ownerOf(long finger) {
  if (!awayTouch_ || touch_->owner() == finger) return &*touch_;
  if (awayTouch_->owner() == finger) return &*awayTouch_;
  return nullptr;
}

void MatchEngine::touchBegan(Vec2 point, long finger) {
  if (!acceptsTouches()) return;
  note(ReplayInputKind::began, point, finger);
  if (TouchControl* control = ownerOf(finger)) {
    control->began(point, finger);
    return;
  }
  // A free finger: the home side takes it when it landed on a home player, else the away
  // side when on one of its own.
  touch_->began(point, finger);
  if (touch_->owner() != finger) awayTouch_->began(point, finger);
}

void MatchEngine::touchMoved(Vec2 point, long finger) {
  if (!acceptsTouches()) return;
  // A move only matters when it picks a player; the many that do not leave no trace.
  const int before = touch_->held().value_or(-1);
  const int awayBefore = awayTouch_ ? awayTouch_->held().value_or(-1) : -1;
  if (TouchControl* control = ownerOf(finger)) {
    control->moved(point, finger);
  } else {
    touch_->moved(point, finger);
    if (touch_->owner() != finger) awayTouch_->moved(point, finger);
  }
  const int awayAfter = awayTouch_ ? awayTouch_->held().value_or(-1) : -1;
  if (touch_->held().value_or(-1) != before || awayAfter != awayBefore) note(ReplayInputKind::moved, point, finger);
}

void MatchEngine::touchEnded(Vec2 point, long finger) {
  note(ReplayInputKind::ended, point, finger);
  TouchControl* control = ownerOf(finger);
  if (!control) return;
  // Lifted under an overlay: no launch, but the finger no longer owns the control.
  if (acceptsTouches())
    control->ended(point, finger);
  else
    control->cancelled(finger);
}

bool MatchEngine::acceptsTouches() const {
  // Overlays keep the finger off the pitch; a computer-driven home side ignores it.
  return (state_ == MatchState::playing || state_ == MatchState::beforeKickOff) && !homeComputer_;
}

void MatchEngine::touchCancelled(long finger) {
  note(ReplayInputKind::cancelled, {}, finger);
  if (TouchControl* control = ownerOf(finger)) control->cancelled(finger);
}

void MatchEngine::recordInto(Replay& replay) {
  replay_ = &replay;
  replay_->inputs.clear();
  recordingSound_ = true;
  lastTickStep_ = -1;
}

void MatchEngine::note(ReplayInputKind kind, Vec2 at, long finger) {
  if (!replay_ || over() || !started_) return;
  // A point the reader would refuse makes a replay nobody could watch: not kept.
  const bool readable = isReplayCoordinate(at.x) && isReplayCoordinate(at.y);
  if (replay_->inputs.size() >= kMaxReplayInputs || !readable) {
    recordingSound_ = false;
    return;
  }
  replay_->inputs.push_back({physics_.steps(), kind, at.x, at.y, finger});
}

// A replay gives every step one tick at the step's time; a recording ticked otherwise would
// not play back as the match went.
void MatchEngine::noteTick(double nowMs) {
  const std::int64_t step = physics_.steps();
  const bool once = lastTickStep_ < 0 ? step == replay_->start : step == lastTickStep_ + 1;
  if (!once || nowMs != stepTimeMs(step)) recordingSound_ = false;
  lastTickStep_ = step;
}

void MatchEngine::noteEnd(bool quit) {
  if (!replay_) return;
  replay_->end = {physics_.steps(), homeGoals_, awayGoals_, quit, physics_.movingBodiesChecksum()};
  if (replay_->end.step > kMaxReplaySteps) recordingSound_ = false;
}

void MatchEngine::onContact(double force) {
  if (force < kHitSoundForce) return;
  // One hit a frame is all the hit channel can sound; keep the hardest.
  if (pendingHit_ >= 0) {
    events_[static_cast<std::size_t>(pendingHit_)].force =
        std::max(events_[static_cast<std::size_t>(pendingHit_)].force, force);
    return;
  }
  if (eventCount_ >= kEventCapacity) return;
  pendingHit_ = eventCount_;
  push({MatchEventType::hit, Side::home, force});
}

void MatchEngine::push(MatchEvent event) {
  if (eventCount_ >= kEventCapacity) return;
  events_[static_cast<std::size_t>(eventCount_++)] = event;
}

[[gnu::hot]] void MatchEngine::clearEvents() {
  eventCount_ = 0;
  pendingHit_ = -1;
}

const ComputerOpponent* MatchEngine::computer(Side side) const {
  const auto& computer = side == Side::home ? homeComputer_ : awayComputer_;
  return computer ? &*computer : nullptr;
}

PlayerView MatchEngine::player(Side side, int index) const {
  PlayerView view;
  // Drawn poses: between the last two steps when the display does not run at 60 Hz.
  const CanvasVector at = physics_.drawnPosition(pitch_->player(side, index));
  view.position = {at.x, at.y};
  view.rotation = physics_.drawnRotation(pitch_->player(side, index));
  view.goalkeeper = pitch_->isGoalkeeper(side, index);
  const TouchControl* control = touch(side);
  view.ring = control ? control->ringColour(index) : (view.goalkeeper ? kKeeperRing : kFieldRing);
  return view;
}

const TouchControl* MatchEngine::touch(Side side) const {
  if (side == Side::home) return &*touch_;
  return awayTouch_ ? &*awayTouch_ : nullptr;
}

BallView MatchEngine::ball() const {
  const CanvasVector at = physics_.drawnPosition(pitch_->ball());
  return {{at.x, at.y}, physics_.drawnRotation(pitch_->ball())};
}

void MatchEngine::showScore() {
  std::snprintf(scoreText_.data(), scoreText_.size(), "%d - %d", homeGoals_, awayGoals_);
}

// The clock runs every tick but its text changes once a second: formatting it every tick
// was a twentieth of a headless match's time.
void MatchEngine::showClock(double remainingMs) {
  const auto ms = static_cast<long long>(std::max(0.0, remainingMs));
  const long long wholeSeconds = ms / 1000;
  if (wholeSeconds == shownClockSeconds_) return;
  shownClockSeconds_ = wholeSeconds;
  const int minutes = static_cast<int>(std::min(wholeSeconds / 60, 9999LL));
  const int seconds = static_cast<int>(wholeSeconds % 60);
  std::snprintf(centreText_.data(), centreText_.size(), "%d:%02d", minutes, seconds);
}

void MatchEngine::showCountdown() {
  const int wholeSeconds = static_cast<int>(std::max(0.0, countdownMs_) / 1000);
  if (wholeSeconds != shownCountdownSeconds_) {
    shownCountdownSeconds_ = wholeSeconds;
    std::snprintf(countdownText_.data(), countdownText_.size(), "%d", wholeSeconds);
  }
}

// Worked out when drawn rather than every tick.
Rgb MatchEngine::countdownColour() const {
  const auto level = static_cast<float>(std::max(0.0, countdownMs_) / kCountdownMs);
  return {1.0f, level, level};
}

}  // namespace kv
