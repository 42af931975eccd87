#pragma once
// A match as it can be played again, step for step: everything the engine was built from,
// the seed of the computer's draws, and what reached the engine from outside while it ran
// (the finger's touches, pause and resume, a scripted finish), each stamped with the number
// of physics steps the world had taken when it came. The engine ticks once before every
// step, so nothing else needs noting: the same inputs at the same steps give the same match,
// bit for bit, on the same build. What it came to is noted too (the score, and a checksum
// of the final bodies), so playing it again can tell whether it still comes out the same.
//
// The document, small JSON written compactly (a minute of play is a few kilobytes):
//   {"format": 1, "game": "1.0.0", "build": "desktop", "date": 1767225600,
//    "setup": {"gameCondition": "normal", "mode": "4-a-side", "winCondition": "1 minute",
//              "venue": "neighborhood", "ball": "old", "homeTeam": "Peru", "awayTeam": "Spain",
//              "knockout": false, "awayQuality": 3, "homeQuality": 0},
//    "seed": 8412, "start": 0,
//    "inputs": [[12, "began", 540, 1320, -1], [40, "ended", 610, 900, -1], [700, "pause"], ...],
//    "end": {"step": 3601, "homeGoals": 2, "awayGoals": 1, "quit": false, "checksum": "00ab..."}}
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "match/matchSetup.h"
#include "platform/pacing.h"
#include "platform/storage.h"

namespace kv {

// The match's clock at a step: the engine ticks once before every step of the world, at the
// world's own time, so a replay gives every tick the very same time again.
inline double stepTimeMs(std::int64_t step) { return static_cast<double>(step) * StepClock::kStepMs; }

// The format this game writes and the newest it reads; a later one says so instead.
inline constexpr int kReplayFormat = 1;
// Matches longer than this (an hour of match time) are not kept: a replay holds its whole
// match in memory to be watched from any moment.
inline constexpr std::int64_t kMaxReplaySteps = 60 * 60 * 60;
// Far more than a finger can give in an hour; a recording that fills up is not kept.
inline constexpr std::size_t kMaxReplayInputs = 65536;
// Touches are canvas points; a replay's may not stray further than a script's.
inline constexpr double kMaxReplayCoordinate = 100000;
// A coordinate the reader takes back: the recorder keeps no other.
inline bool isReplayCoordinate(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxReplayCoordinate; }
// The longest input the recorder can write, [216000,"cancelled",X,Y,FINGER], with a
// coordinate at its longest (a sign, 17 digits, a point and a three-digit exponent: 24
// characters) and a 64-bit finger (20), its comma in the list included: 92 bytes.
inline constexpr long kMaxReplayInputBytes = 96;
// Everything else a replay holds (the set-up with its names, the seed, the end).
inline constexpr long kMaxReplayFrameBytes = 4096;
// The reader's bound on a replay document, from the recorder's own bounds: whatever the
// recorder keeps, the list and `korvalo replay` read back.
inline constexpr long kMaxReplayBytes =
    static_cast<long>(kMaxReplayInputs) * kMaxReplayInputBytes + kMaxReplayFrameBytes;

enum class ReplayInputKind : std::uint8_t { began, moved, ended, cancelled, pause, resume, quit, finish };

struct ReplayInput {
  std::int64_t step = 0;
  ReplayInputKind kind = ReplayInputKind::began;
  double x = 0, y = 0;      // touches: the point; finish: the home and away goals
  std::int64_t finger = 0;  // touches only
  friend bool operator==(const ReplayInput&, const ReplayInput&) = default;
};

struct ReplayEnd {
  std::int64_t step = 0;  // the steps the world had taken when the match ended
  int homeGoals = 0, awayGoals = 0;
  bool quit = false;           // left from the pause overlay rather than played out
  std::uint64_t checksum = 0;  // Physics::movingBodiesChecksum at the end
  friend bool operator==(const ReplayEnd&, const ReplayEnd&) = default;
};

struct Replay {
  int format = kReplayFormat;
  std::string game;       // the version that recorded it
  std::string build;      // "desktop" or "web": builds differ in their maths libraries
  std::int64_t date = 0;  // seconds since 1970 (UTC) at the match end
  MatchSetup setup;       // the image paths are derived again, never stored
  int homeQuality = 0;    // the home side's computer, 0 when the player drove it
  std::uint64_t seed = 0;
  std::int64_t start = 0;  // the step at which the match started (the whistle)
  std::vector<ReplayInput> inputs;
  ReplayEnd end;
};

// This build's name for "build".
std::string_view replayBuild();

Json replayToJson(const Replay& replay);

// The end's checksum as the document writes it: 16 hex digits.
std::string checksumText(std::uint64_t checksum);

// "Argentina 2 - 1 Algeria" on one line, as the match end showed it; a side without a team
// is "Home" or "Away".
std::string replayScoreLine(const std::string& homeTeam, int homeGoals, int awayGoals, const std::string& awayTeam);

enum class ReplayProblem : std::uint8_t {
  none,
  missing,      // no such document, or not one that could be read as JSON
  damaged,      // JSON, but not a replay this game can play
  newerFormat,  // a replay of a later format: a newer game wrote it
};

struct ReplayRead {
  std::optional<Replay> replay;
  ReplayProblem problem = ReplayProblem::missing;
  int format = 0;  // as the document gave it, when it gave one
};

// Takes a replay from its JSON, checking everything a replay must hold to be played: known
// names (they become asset paths), steps in order and within the match, touches within
// bounds, nothing beyond the limits above. Anything else is damaged as a whole: a replay
// with one bad input cannot be played at all.
ReplayRead replayFromJson(const std::optional<Json>& document);

// One line for a reader: "damaged", "made by a newer version of the game (format 2)".
std::string describeProblem(const ReplayRead& read);

}  // namespace kv
