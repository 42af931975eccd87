#include "match/replayRun.h"

namespace kv {

ReplayRun::ReplayRun(const Replay& replay) : replay_(replay), random_(replay.seed) {
  physics_.setDrawnBetweenSteps(false);  // a replay's pictures are each step's end
  MatchControl control;
  control.homeComputerQuality = replay.homeQuality;
  engine_.emplace(physics_, replay.setup, random_, control);
  // The world runs from the scene's creation; the whistle may have come some steps later.
  while (physics_.steps() < replay.start) physics_.step();
  engine_->start(stepTimeMs(replay.start));
}

void ReplayRun::apply(const ReplayInput& input) {
  const Vec2 at{input.x, input.y};
  const long finger = static_cast<long>(input.finger);
  switch (input.kind) {
    case ReplayInputKind::began: engine_->touchBegan(at, finger); break;
    case ReplayInputKind::moved: engine_->touchMoved(at, finger); break;
    case ReplayInputKind::ended: engine_->touchEnded(at, finger); break;
    case ReplayInputKind::cancelled: engine_->touchCancelled(finger); break;
    case ReplayInputKind::pause: engine_->pause(); break;
    case ReplayInputKind::resume: engine_->resume(false); break;
    case ReplayInputKind::quit: engine_->resume(true); break;
    case ReplayInputKind::finish:
      engine_->finishWith(static_cast<int>(input.x), static_cast<int>(input.y), input.finger != 0);
      break;
  }
}

bool ReplayRun::advance() {
  if (over_) return false;
  // The first step keeps the whistle of the start.
  if (advanced_) engine_->clearEvents();
  advanced_ = true;
  const std::int64_t now = physics_.steps();
  while (next_ < replay_.inputs.size() && replay_.inputs[next_].step == now) apply(replay_.inputs[next_++]);
  // A pause with no resume at its step: the recording stops with the match standing still.
  if (engine_->over() || engine_->state() == MatchState::paused) {
    over_ = true;
    return true;
  }
  engine_->tick(stepTimeMs(now));
  // Never beyond the recorded end: a match that has not ended by then does not agree.
  if (engine_->over() || now >= replay_.end.step) {
    over_ = true;
    return true;
  }
  physics_.step();
  return true;
}

ReplayOutcome ReplayRun::finish() {
  while (advance()) {
  }
  return outcome();
}

ReplayOutcome ReplayRun::outcome() const {
  ReplayOutcome o;
  o.ended = engine_->over();
  o.quit = engine_->state() == MatchState::left;
  o.endStep = physics_.steps();
  o.homeGoals = engine_->homeGoals();
  o.awayGoals = engine_->awayGoals();
  o.checksum = physics_.movingBodiesChecksum();
  return o;
}

ReplayVerdict verifyReplay(const Replay& replay) {
  ReplayRun run(replay);
  return verdictOf(replay, run.finish());
}

ReplayVerdict verdictOf(const Replay& replay, const ReplayOutcome& outcome) {
  ReplayVerdict verdict;
  verdict.outcome = outcome;
  const ReplayOutcome& o = verdict.outcome;
  const ReplayEnd& e = replay.end;
  verdict.scoreAgrees = o.ended && o.quit == e.quit && o.homeGoals == e.homeGoals && o.awayGoals == e.awayGoals;
  verdict.checksumAgrees = o.ended && o.endStep == e.step && o.checksum == e.checksum;
  return verdict;
}

}  // namespace kv
