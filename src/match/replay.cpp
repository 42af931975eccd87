/*
 * Turns a recorded match into a JSON document and back, treating what it reads as unproven until
 * each field has been checked. Writing goes straight through replayToJson, while reading goes
 * through replayFromJson, which hands the set-up, the end and each input to a helper that answers
 * with nothing on the first fault. The two directions share one table of input names, so a kind is
 * spelled the same both ways. The start and end steps must be known before the inputs, because
 * they bound which steps an input may carry.
 */
#include "match/replay.h"

#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/catalogue.h"
#include "app/gameCondition.h"
#include "app/settings.h"
#include "match/computerOpponent.h"
#include "match/matchResult.h"
#include "platform/boundedJson.h"

namespace kv {

namespace {

// The touch flag fixes the shape of an input's array: five entries for a touch, two for the rest,
// except finish, which has five of its own.
struct InputName {
  ReplayInputKind kind;
  std::string_view name;
  bool touch;  // carries a point and a finger
};

// Read by kind when writing and by name when reading, so a new kind needs a row here or it is
// written as "began" and its own name is refused.
constexpr std::array<InputName, 8> kInputNames{{{ReplayInputKind::began, "began", true},
                                                {ReplayInputKind::moved, "moved", true},
                                                {ReplayInputKind::ended, "ended", true},
                                                {ReplayInputKind::cancelled, "cancelled", true},
                                                {ReplayInputKind::pause, "pause", false},
                                                {ReplayInputKind::resume, "resume", false},
                                                {ReplayInputKind::quit, "quit", false},
                                                {ReplayInputKind::finish, "finish", false}}};

// A scripted finish names the score outright; no match comes near this.
constexpr int kMaxGoals = 999;

// The reference points into the constant table, so it stays valid for as long as the program runs.
const InputName& nameOf(ReplayInputKind kind) {
  for (const InputName& n : kInputNames)
    if (n.kind == kind) return n;
  return kInputNames.front();
}

// Touch points come from floats, so most are whole numbers: written without ".0".
Json number(double value) {
  // Below 1e15 the cast to a 64-bit integer is in range and exact: 540.0 is written as 540, while
  // 540.5 stays a fraction. NaN and infinity fail these tests and never reach the cast.
  if (std::floor(value) == value && std::fabs(value) < 1e15) return static_cast<std::int64_t>(value);
  return value;
}

std::optional<double> coordinate(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double v = value.get<double>();
  if (!isReplayCoordinate(v)) return std::nullopt;
  return v;
}

// The pointer looks into the object passed in, so it must not outlive that document; a missing key
// gives null.
const Json* member(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> text(const Json& object, const char* key) {
  const Json* v = member(object, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

// Gives a set-up only if every field holds. The document's "homeQuality" is not looked at here,
// since it belongs to the Replay and replayFromJson takes it.
std::optional<MatchSetup> setupFrom(const Json& s) {
  if (!s.is_object()) return std::nullopt;
  MatchSetup setup;
  auto condition = text(s, "gameCondition");
  auto mode = text(s, "mode");
  auto win = text(s, "winCondition");
  auto venue = text(s, "venue");
  auto ball = text(s, "ball");
  auto home = text(s, "homeTeam");
  auto away = text(s, "awayTeam");
  const Json* knockout = member(s, "knockout");
  const Json* quality = member(s, "awayQuality");
  // Each presence test stands before the dereference it protects, so the order within a pair
  // matters. A random venue or ball is refused because a replay needs the one actually played on;
  // a team may be empty, but a name that is given must be known.
  if (!condition || !gameCondition::isGameCondition(*condition) || !mode || !isMode(*mode) || !win ||
      !isWinCondition(*win) || !venue || !isVenue(*venue) || *venue == kRandomChoice || !ball || !isBall(*ball) ||
      *ball == kRandomChoice || !home || !(home->empty() || isTeam(*home)) || !away ||
      !(away->empty() || isTeam(*away)) || !knockout || !knockout->is_boolean() || !quality)
    return std::nullopt;
  const auto q = boundedInteger(*quality, kMinComputerQuality, kMaxComputerQuality);
  if (!q) return std::nullopt;
  setup.gameCondition = *condition;
  setup.mode = *mode;
  setup.winCondition = *win;
  setup.venue = *venue;
  setup.ball = *ball;
  setup.homeTeam = *home;
  setup.awayTeam = *away;
  setup.knockout = knockout->get<bool>();
  // Worked out from the condition rather than read, so the two cannot disagree.
  setup.bothHuman = gameCondition::bothSidesHuman(setup.gameCondition);
  setup.opponentQuality = static_cast<int>(*q);
  // Asset paths only from names the catalogues know, checked above.
  setup.venueImage = fieldImagePath(setup.venue);
  setup.ballImage = ballImagePath(setup.ball);
  setup.homeFlag = flagPath(setup.homeTeam);
  setup.awayFlag = flagPath(setup.awayTeam);
  return setup;
}

// The caller passes the previous input's step as lowStep and the match's last step as highStep; an
// input on the same step as the one before it is allowed.
std::optional<ReplayInput> inputFrom(const Json& item, std::int64_t lowStep, std::int64_t highStep) {
  // The size is tested first because entries 0 and 1 are read straight afterwards.
  if (!item.is_array() || item.size() < 2 || !item[1].is_string()) return std::nullopt;
  const auto step = boundedInteger(item[0], lowStep, highStep);
  if (!step) return std::nullopt;
  const std::string kind = item[1].get<std::string>();
  for (const InputName& n : kInputNames) {
    if (n.name != kind) continue;
    ReplayInput input;
    input.step = *step;
    input.kind = n.kind;
    if (n.touch) {
      if (item.size() != 5) return std::nullopt;
      const auto x = coordinate(item[2]), y = coordinate(item[3]);
      // The range shuts out no 64-bit value, so negative fingers such as -1 are accepted.
      const auto finger =
          boundedInteger(item[4], std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
      if (!x || !y || !finger) return std::nullopt;
      input.x = *x;
      input.y = *y;
      input.finger = *finger;
    } else if (n.kind == ReplayInputKind::finish) {
      if (item.size() != 5 || !item[4].is_boolean()) return std::nullopt;
      const auto home = boundedInteger(item[2], 0, kMaxGoals), away = boundedInteger(item[3], 0, kMaxGoals);
      if (!home || !away) return std::nullopt;
      // A finish borrows the touch fields: home goals in x, away goals in y and its flag in finger
      // as 1 or 0. Goals up to 999 are exact in a double, so replayToJson can cast them back
      // without loss.
      input.x = static_cast<double>(*home);
      input.y = static_cast<double>(*away);
      input.finger = item[4].get<bool>() ? 1 : 0;
    } else if (item.size() != 2) {
      return std::nullopt;
    }
    return input;
  }
  return std::nullopt;
}

std::optional<ReplayEnd> endFrom(const Json& e, std::int64_t start) {
  if (!e.is_object()) return std::nullopt;
  const Json* step = member(e, "step");
  const Json* home = member(e, "homeGoals");
  const Json* away = member(e, "awayGoals");
  const Json* quit = member(e, "quit");
  auto checksum = text(e, "checksum");
  // Exactly 16 lower-case hex digits, the form checksumText writes. That is 64 bits, so the
  // conversion below can neither overflow nor stop early.
  if (!step || !home || !away || !quit || !quit->is_boolean() || !checksum || checksum->size() != 16 ||
      checksum->find_first_not_of("0123456789abcdef") != std::string::npos)
    return std::nullopt;
  const auto s = boundedInteger(*step, start, kMaxReplaySteps);
  const auto h = boundedInteger(*home, 0, kMaxGoals), a = boundedInteger(*away, 0, kMaxGoals);
  if (!s || !h || !a) return std::nullopt;
  ReplayEnd end;
  end.step = *s;
  end.homeGoals = static_cast<int>(*h);
  end.awayGoals = static_cast<int>(*a);
  end.quit = quit->get<bool>();
  end.checksum = std::strtoull(checksum->c_str(), nullptr, 16);
  return end;
}

}  // namespace

std::string_view replayBuild() {
#ifdef __EMSCRIPTEN__
  return "web";
#else
  return "desktop";
#endif
}

std::string checksumText(std::uint64_t checksum) {
  // Sixteen digits and the closing zero. Leading zeros are kept, so 255 becomes "00000000000000ff"
  // and endFrom's length test holds for small values too.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, checksum);
  return text;
}

std::string replayScoreLine(const std::string& homeTeam, int homeGoals, int awayGoals, const std::string& awayTeam) {
  return matchEndScoreLine(homeTeam.empty() ? "Home" : homeTeam, homeGoals, awayGoals,
                           awayTeam.empty() ? "Away" : awayTeam);
}

Json replayToJson(const Replay& replay) {
  Json out = Json::object();
  out["format"] = replay.format;
  out["game"] = replay.game;
  out["build"] = replay.build;
  out["date"] = replay.date;
  const MatchSetup& s = replay.setup;
  // The image paths and bothHuman are left out because setupFrom derives them again. The home
  // quality sits beside the away one here, though in memory it is a field of the Replay.
  out["setup"] = {{"gameCondition", s.gameCondition},
                  {"mode", s.mode},
                  {"winCondition", s.winCondition},
                  {"venue", s.venue},
                  {"ball", s.ball},
                  {"homeTeam", s.homeTeam},
                  {"awayTeam", s.awayTeam},
                  {"knockout", s.knockout},
                  {"awayQuality", s.opponentQuality},
                  {"homeQuality", replay.homeQuality}};
  out["seed"] = replay.seed;
  out["start"] = replay.start;
  Json inputs = Json::array();
  for (const ReplayInput& input : replay.inputs) {
    const InputName& n = nameOf(input.kind);
    Json item = Json::array({input.step, n.name});
    if (n.touch) {
      item.push_back(number(input.x));
      item.push_back(number(input.y));
      item.push_back(input.finger);
    } else if (input.kind == ReplayInputKind::finish) {
      item.push_back(static_cast<int>(input.x));
      item.push_back(static_cast<int>(input.y));
      item.push_back(input.finger != 0);
    }
    inputs.push_back(std::move(item));
  }
  out["inputs"] = std::move(inputs);
  out["end"] = {{"step", replay.end.step},
                {"homeGoals", replay.end.homeGoals},
                {"awayGoals", replay.end.awayGoals},
                {"quit", replay.end.quit},
                {"checksum", checksumText(replay.end.checksum)}};
  return out;
}

ReplayRead replayFromJson(const std::optional<Json>& document) {
  ReplayRead read;
  if (!document) return read;
  // Set ahead of the checks, so every early return below reports damage unless it says otherwise.
  read.problem = ReplayProblem::damaged;
  const Json& d = *document;
  if (!d.is_object()) return read;
  const Json* format = member(d, "format");
  const auto f = format ? boundedInteger(*format, 1, std::numeric_limits<int>::max()) : std::nullopt;
  if (!f) return read;
  read.format = static_cast<int>(*f);
  // Decided before any other field is examined, so a later format is reported as newer even if the
  // rest of it would not pass here.
  if (*f > kReplayFormat) {
    read.problem = ReplayProblem::newerFormat;
    return read;
  }

  Replay replay;
  replay.format = read.format;
  // The game, build and date only describe the recording: when absent or malformed they fall back
  // to empty or 0 and do not spoil the replay.
  replay.game = text(d, "game").value_or("");
  replay.build = text(d, "build").value_or("");
  if (const Json* date = member(d, "date"))
    replay.date = boundedInteger(*date, 0, std::numeric_limits<std::int64_t>::max()).value_or(0);

  const Json* setup = member(d, "setup");
  auto taken = setup ? setupFrom(*setup) : std::nullopt;
  const Json* homeQuality = setup && setup->is_object() ? member(*setup, "homeQuality") : nullptr;
  // Zero is accepted because it means the player drove the home side.
  const auto home = homeQuality ? boundedInteger(*homeQuality, 0, kMaxComputerQuality) : std::nullopt;
  const Json* seed = member(d, "seed");
  const Json* start = member(d, "start");
  const auto startStep = start ? boundedInteger(*start, 0, kMaxReplaySteps) : std::nullopt;
  // Whole numbers from 0 read as unsigned; a negative one is no seed.
  const bool seedOk = seed && seed->is_number_unsigned();
  if (!taken || !home || !seedOk || !startStep) return read;
  replay.setup = std::move(*taken);
  replay.homeQuality = static_cast<int>(*home);
  replay.seed = seed->get<std::uint64_t>();
  replay.start = *startStep;

  const Json* end = member(d, "end");
  auto e = end ? endFrom(*end, replay.start) : std::nullopt;
  if (!e) return read;
  replay.end = *e;

  const Json* inputs = member(d, "inputs");
  // The count is checked before the reserve, so an oversized list is turned away before memory is
  // set aside for it.
  if (!inputs || !inputs->is_array() || inputs->size() > kMaxReplayInputs) return read;
  replay.inputs.reserve(inputs->size());
  // Carries the lower bound forward: with a start of 0 and an end of 3601, steps 12, 12, 40 pass,
  // but 11 after 12 is refused.
  std::int64_t last = replay.start;
  for (const Json& item : *inputs) {
    // In the order they came: a step never goes back.
    auto input = inputFrom(item, last, replay.end.step);
    if (!input) return read;
    last = input->step;
    replay.inputs.push_back(*input);
  }
  // The result gets its replay only here, together with the problem none, so a caller never sees a
  // half-filled one.
  read.replay = std::move(replay);
  read.problem = ReplayProblem::none;
  return read;
}

std::string describeProblem(const ReplayRead& read) {
  switch (read.problem) {
    case ReplayProblem::none: return "a replay";
    case ReplayProblem::missing: return "missing or unreadable";
    case ReplayProblem::damaged: return "damaged: not a replay this game can play";
    case ReplayProblem::newerFormat:
      return "made by a newer version of the game (replay format " + std::to_string(read.format) +
             "; this one plays format " + std::to_string(kReplayFormat) + ")";
  }
  // Every named problem returns above, so this is reached only by a value outside the enum.
  return {};
}

}  // namespace kv
