#pragma once
// The match itself, shared by the three match scenes and the headless simulator. It owns
// the pitch and its bodies, the score, the clock or goal target, golden goal, the halfline
// countdown, the finger's control of the home side and the computer's control of the away
// side (and, for simulations, of the home side too; between two people, fingers drive
// both). It never draws, plays no sound and writes nothing: it reports what happened as
// events and, once over, as its result; the match scene turns those into sounds, overlays,
// session values and the progress record, and the simulator into its figures.
//
// Its inputs are the clock's time at each tick, the touches, pause and resume, and a
// scripted finishWith; with the same setup, the same generator seed and the same inputs at
// the same ticks it plays the same match, step for step (physics at a fixed 1/60 s). A
// recording engine notes those inputs into a Replay, stamped with the world's steps.
//
// Order, as the match scene runs it: the inputs of a frame reach the engine as they come;
// before every physics step the world takes, engine.tick(stepTimeMs(physics.steps())); once
// a frame, handle engine.events() and engine.clearEvents(). The simulator and the tests tick
// on a clock of their own: tick(nowMs); physics.step(); handle the events.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "match/computerOpponent.h"
#include "match/matchSetup.h"
#include "match/modes.h"
#include "match/pitch.h"
#include "match/replay.h"
#include "match/touchControl.h"
#include "match/vectors.h"

namespace kv {

class Physics;
class Random;

// A contact this hard sounds the hit. Forces are the normal impulse of a contact over the
// step, in newtons (about 11 N per unit/s of a ball meeting a line, 14 of a player meeting
// a resting ball, 190 of a player meeting a wall and 94 of two players closing). So the
// hit sounds for a ball struck by a player at 580 units/s or more, a ball bouncing off a
// line, post or wall at 730 or more, players (twenty times the ball's mass) bumping a wall,
// post or box at 45 or more and each other at 85 or more; a rolling ball, a dribble or a
// player drifting to rest stays silent.
constexpr double kHitSoundForce = 8000;

struct WinCondition {
  std::string_view label;
  int minutes;     // 0: not timed
  int goalTarget;  // 0: timed
};

constexpr std::array<WinCondition, 8> kWinConditionRules{{{"1 minute", 1, 0},
                                                          {"2 minutes", 2, 0},
                                                          {"3 minutes", 3, 0},
                                                          {"5 minutes", 5, 0},
                                                          {"2 goals", 0, 2},
                                                          {"3 goals", 0, 3},
                                                          {"5 goals", 0, 5},
                                                          {"10 goals", 0, 10}}};

// Any label but the eight plays as "10 goals".
const WinCondition& winConditionFor(std::string_view label);

constexpr double kMsPerMinute = 60000;
constexpr double kCountdownMs = 10000;  // halfline: ten seconds in one half is a goal
constexpr Rgb kClockColour{1, 1, 1};
constexpr Rgb kGoldenGoalColour{0.85f, 0.85f, 0.0f};

enum class MatchState : std::uint8_t {
  beforeKickOff,
  playing,
  paused,
  quitting,
  ended,  // the win condition was met: frozen under the match-end overlay
  left,   // quit: the scene goes back to the main menu
};

enum class MatchEventType : std::uint8_t {
  kickOffWhistle,  // whistle on channel 4, crowd loop on channel 2
  goal,            // goal sound on channel 3; side is the scorer
  hit,             // hit sound on channel 5; force is the hardest contact of the frame
  goldenGoal,      // a knockout ran out of time level: the clock holds and the next goal decides
  finalWhistle,    // whistle on channel 4; stop channels 2 and up except 4
  showMatchEnd,    // the win condition was met (result() holds the score): show the match-end overlay
  quit,            // the player quit (result() says so): stop channels 2 and up, resume channel 1,
                   // go to the main menu
};

struct MatchEvent {
  MatchEventType type = MatchEventType::kickOffWhistle;
  Side side = Side::home;
  double force = 0;
};

struct PlayerView {
  Vec2 position;
  double rotation = 0;  // degrees; kept at 0
  Rgb ring;
  bool goalkeeper = false;
};

struct BallView {
  Vec2 position;
  double rotation = 0;  // degrees clockwise; the ball keeps its spin
};

// Who drives the two sides: the finger the home side and the computer the away side, unless
// these say otherwise (a set-up with both sides human has no computer whatever they say).
struct MatchControl {
  int homeComputerQuality = 0;  // 1..6: the computer plays the home side too (simulations)
  bool awayComputer = true;     // false: the away side only moves when struck (drills, tests)
  // false: no hit events, for those who sound nothing (the simulator);
  // the world then reports no contacts at all, which spares Box2D a pass over them each step.
  // What the match does is the same either way.
  bool hits = true;
};

enum class MatchEnding : std::uint8_t {
  played,  // the win condition was met, or a script ended the match with its score
  quit,    // the player left from the pause overlay; the score is as it stood
};

// What a match came to, once it is over.
struct MatchResult {
  MatchEnding ending = MatchEnding::played;
  int homeGoals = 0;
  int awayGoals = 0;
  bool goldenGoal = false;  // a timed knockout decided after its clock ran out level
};

// The home side's result as the session's `matchResult` says it: "win", "draw" or "lost".
std::string_view resultWord(const MatchResult& result);

class MatchEngine {
public:
  static constexpr int kEventCapacity = 16;

  // Starts a fresh physics world and builds the pitch of the setup's mode. Every draw of the
  // computer comes from `random`, which must outlive the engine.
  MatchEngine(Physics& physics, const MatchSetup& setup, Random& random, MatchControl control = {});
  ~MatchEngine();
  MatchEngine(const MatchEngine&) = delete;
  MatchEngine& operator=(const MatchEngine&) = delete;

  // The scene has appeared: the whistle blows and the clock starts from now.
  void start(double nowMs);
  // One match tick at the clock's time now (milliseconds).
  void tick(double nowMs);

  // A finger on the pitch (canvas units), told apart by its id; one finger at a time drives
  // the home side (see TouchControl). Ignored unless the match is running and the home side
  // is the player's; a finger lifted while touches are ignored only gives up the control.
  // With both sides human (MatchSetup::bothHuman) one finger at a time drives each side: a
  // finger belongs to the side whose player it lands or slides on, and to nobody before.
  void touchBegan(Vec2 point, long finger = 0);
  void touchMoved(Vec2 point, long finger = 0);
  void touchEnded(Vec2 point, long finger = 0);
  void touchCancelled(long finger = 0);

  // The pause button: the world and every timer stand still until resume, and every finger
  // is let go (nothing held, every ring at rest).
  void pause();
  // From the pause overlay as it hides; quit leaves the match on the next tick with the
  // quit event. False, changing nothing, when the match was not paused.
  bool resume(bool quit);

  // Scripts only: ends the match at once with this score, as if the win condition had
  // been met (the same events and result); goldenGoal marks a timed knockout decided by a
  // golden goal and counts nowhere else. False when the match is already over, paused, or
  // the score is level in a knockout, where no match may end level.
  bool finishWith(int homeGoals, int awayGoals, bool goldenGoal = false);

  // From now on (call it before start) every input that changes anything is noted in
  // `replay`, stamped with the steps the world has taken, and at the end what the match came
  // to; the set-up, seed and date are the caller's to fill in. Ticks are not noted: a
  // recording engine must tick once before every step, at stepTimeMs of the step, never
  // while paused. Noting allocates nothing while the inputs fit the room the caller reserved.
  void recordInto(Replay& replay);
  // The recording holds the whole match: it is over, was ticked as a recording must be, and
  // stayed within a replay's limits.
  bool recorded() const { return replay_ && over() && recordingSound_; }

  MatchState state() const { return state_; }
  bool over() const { return state_ == MatchState::ended || state_ == MatchState::left; }
  // Set from the tick that ends the match (its showMatchEnd or quit event) on.
  const std::optional<MatchResult>& result() const { return result_; }
  const MatchSetup& setup() const { return setup_; }
  const ModeRules& rules() const { return rules_; }
  const Pitch& pitch() const { return *pitch_; }
  Pitch& pitch() { return *pitch_; }

  int goals(Side side) const { return side == Side::home ? homeGoals_ : awayGoals_; }
  int homeGoals() const { return homeGoals_; }
  int awayGoals() const { return awayGoals_; }
  // Header: score "2 - 1", centre text (the clock "1:00" or "3 to win") and its colour,
  // and in halfline the side countdown in whole seconds with its colour.
  std::string_view scoreText() const { return scoreText_.data(); }
  std::string_view centreText() const { return centreText_.data(); }
  Rgb centreColour() const { return centreColour_; }
  bool timed() const { return win_.minutes > 0; }
  int goalTarget() const { return win_.goalTarget; }
  double remainingMs() const { return remainingMs_; }
  bool inGoldenGoal() const { return goldenGoal_; }
  bool hasCountdown() const { return rules_.sideCountdown; }
  std::string_view countdownText() const { return countdownText_.data(); }
  Rgb countdownColour() const;
  double countdownMs() const { return countdownMs_; }
  // Match time played so far (paused time excluded).
  double playedMs() const { return playedMs_; }

  int playersPerSide() const { return rules_.playersPerSide; }
  PlayerView player(Side side, int index) const;
  BallView ball() const;
  const TouchControl& touch() const { return *touch_; }
  // The fingers' control of a side: the home side's always, the away side's with both sides
  // human, else none.
  const TouchControl* touch(Side side) const;
  const ComputerOpponent* computer(Side side) const;

  std::span<const MatchEvent> events() const { return {events_.data(), static_cast<std::size_t>(eventCount_)}; }
  void clearEvents();

private:
  bool acceptsTouches() const;
  TouchControl* ownerOf(long finger);
  void onContact(double force);
  void push(MatchEvent event);
  bool goalCheck();
  void sideCheck(double dtMs);
  void scoreGoal(Side scorer);
  void clockAndEndCheck(double dtMs);
  void endMatch();
  void quitProcedure();
  void showScore();
  void showClock(double remainingMs);
  void showCountdown();
  void resetCountdown();
  void note(ReplayInputKind kind, Vec2 at = {}, long finger = 0);
  void noteTick(double nowMs);
  void noteEnd(bool quit);

  Physics& physics_;
  MatchSetup setup_;
  MatchControl control_;
  const ModeRules& rules_;
  const WinCondition& win_;
  std::optional<Pitch> pitch_;
  std::optional<TouchControl> touch_;
  std::optional<TouchControl> awayTouch_;  // both sides human only
  std::optional<ComputerOpponent> awayComputer_;
  std::optional<ComputerOpponent> homeComputer_;
  PitchBodies bodies_;  // read at the start of each tick

  MatchState state_ = MatchState::beforeKickOff;
  MatchState pausedFrom_ = MatchState::playing;  // a pause before the kick-off resumes to it
  bool started_ = false;
  double previousTickMs_ = 0;
  double playedMs_ = 0;
  int homeGoals_ = 0, awayGoals_ = 0;
  double remainingMs_ = 0;
  bool goldenGoal_ = false;
  std::optional<MatchResult> result_;
  enum class BallSide : std::uint8_t { none, home, away };
  BallSide sideMemory_ = BallSide::none;
  double countdownMs_ = kCountdownMs;

  std::array<char, 24> scoreText_{};
  std::array<char, 24> centreText_{};
  std::array<char, 8> countdownText_{};
  long long shownClockSeconds_ = -1;  // what centreText_ shows, so it is formatted only when it changes
  int shownCountdownSeconds_ = -1;
  Rgb centreColour_ = kClockColour;

  std::array<MatchEvent, kEventCapacity> events_{};
  int eventCount_ = 0;
  int pendingHit_ = -1;

  Replay* replay_ = nullptr;
  bool recordingSound_ = true;
  std::int64_t lastTickStep_ = -1;
};

}  // namespace kv
