#pragma once
// The tournament's rules over plain data: the ranking and its four pots, the draw into
// eight groups, the fixtures, the group and knockout round simulations with the player's
// placeholder result, applying results, the bracket and its filling, where a continued
// tournament picks up, and the final standing. No documents, no SDL; the random generator
// is passed in, so a seed reproduces a whole tournament.
#include "competition/standings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Random;

inline constexpr int kGroupCount = 8;
inline constexpr int kTeamsPerGroup = 4;
inline constexpr int kGroupRounds = 3;
inline constexpr std::array<const char*, kGroupCount> kGroupLetters = {"A", "B", "C", "D", "E", "F", "G", "H"};

// The tournament record's `phase`: the stages in order, then, after `end`, the player's
// final standing.
enum class TournamentPhase : std::uint8_t {
  round1,
  round2,
  round3,
  roundOf16,
  quarterFinals,
  semiFinals,
  final,
  end,
  win,
  runnerUp,
  thirdPlace,
  fourthPlace,
};

// Each phase as the tournament record stores it, and a final standing's header on the end
// screen; the one place that spells them.
struct PhaseName {
  TournamentPhase phase;
  std::string_view text;
  std::string_view header = {};  // final standings only
};
inline constexpr std::array<PhaseName, 12> kPhaseNames = {{
    {TournamentPhase::round1, "round1"},
    {TournamentPhase::round2, "round2"},
    {TournamentPhase::round3, "round3"},
    {TournamentPhase::roundOf16, "roundOf16"},
    {TournamentPhase::quarterFinals, "quarterFinals"},
    {TournamentPhase::semiFinals, "semiFinals"},
    {TournamentPhase::final, "Final"},
    {TournamentPhase::end, "END"},
    {TournamentPhase::win, "WIN", "WINNERS"},
    {TournamentPhase::runnerUp, "runner-up", "Runner-up"},
    {TournamentPhase::thirdPlace, "third place", "Third place"},
    {TournamentPhase::fourthPlace, "fourth place", "Fourth place"},
}};

constexpr std::string_view phaseText(TournamentPhase phase) { return kPhaseNames[std::size_t(phase)].text; }
// The phase a stored text names; nothing for any other text.
constexpr std::optional<TournamentPhase> phaseFromText(std::string_view text) {
  for (const PhaseName& name : kPhaseNames)
    if (name.text == text) return name.phase;
  return std::nullopt;
}

// Ranks (counted from 0) of each pot: [first, end).
struct Pot {
  int first, end;
};
inline constexpr std::array<Pot, 4> kPots = {{{0, 8}, {8, 24}, {24, 56}, {56, 79}}};

using Groups = std::array<std::vector<TeamRecord>, kGroupCount>;
using Fixture = std::array<std::string, 2>;
using RoundFixtures = std::array<Fixture, 2>;
using GroupFixtures = std::array<RoundFixtures, kGroupRounds>;  // match1, match2, match3
using Fixtures = std::array<GroupFixtures, kGroupCount>;

// One match as the round documents store it. The golden-goal flag is stored only under a
// timed win condition and only in the knockout.
struct MatchOutcome {
  int firstGoals = 0;
  int secondGoals = 0;
  bool goldenGoal = false;
  std::string first;
  std::string second;
  const std::string& winner() const { return firstGoals > secondGoals ? first : second; }
  const std::string& loser() const { return firstGoals > secondGoals ? second : first; }
  bool names(std::string_view team) const { return first == team || second == team; }
  friend bool operator==(const MatchOutcome&, const MatchOutcome&) = default;
};
using GroupRound = std::array<std::array<MatchOutcome, 2>, kGroupCount>;

struct Bracket {
  std::array<Fixture, 8> roundOf16;
  std::array<std::vector<std::string>, 4> quarterFinals;
  std::array<std::vector<std::string>, 2> semiFinals;
  std::vector<std::string> final;
  std::vector<std::string> thirdPlace;
  friend bool operator==(const Bracket&, const Bracket&) = default;
};

// Phases.
// The group stage: the three rounds and "roundOf16" (the groups played, the bracket not
// yet drawn).
constexpr bool isGroupPhase(TournamentPhase phase) { return phase <= TournamentPhase::roundOf16; }
constexpr bool isFinalStanding(TournamentPhase phase) { return phase >= TournamentPhase::win; }
// The final standing a phase stands for on the end screen: itself, or "fourth place" for
// any phase that is not a final standing (or no phase at all).
TournamentPhase shownStanding(std::optional<TournamentPhase> phase);
// The end screen's header for that standing ("WINNERS", ..., "Fourth place").
std::string_view standingHeader(std::optional<TournamentPhase> phase);
// "round1" to "round2", ..., "Final" to "END"; a final standing stays as it is.
TournamentPhase nextPhase(TournamentPhase phase);
// The stage before: "round2" to "round1", ..., "END" to "Final"; "round1" and a final
// standing stay as they are.
TournamentPhase previousPhase(TournamentPhase phase);
// The group round a phase names: 1 or 2 for "round1" and "round2", else 3.
int groupRoundOf(TournamentPhase phase);

// Every catalogue team, highest quality first; teams of equal quality in catalogue order.
std::vector<std::string> rankTeams(const Qualities& qualities);

// The draw into groups "A" to "H" by pots, with group H built from pot 2 and the player's
// team always in. It never waits on a pot that ran short: a pot without a clear team
// gives way to any clear team of the ranking, then to any catalogue team not placed, so a
// short or damaged ranking still gives 32 distinct teams.
Groups drawGroups(const std::vector<std::string>& ranking, std::string_view player, Random& random);
Groups drawGroups(const std::vector<std::string>& ranking, std::string_view player);

// The three rounds of a group of four: every pair meets once, the group's first team first
// in its fixture, the other fixture in group order.
GroupFixtures drawFixtures(const std::vector<TeamRecord>& group, Random& random);
Fixtures drawFixtures(const Groups& groups, Random& random);

struct SimulatedGroupRound {
  GroupRound results;
  std::string opponent;  // the player's opponent; empty when the player has no fixture
};
// Simulates round n (1..3) of every group; the player's own fixture holds the placeholder,
// a 0-5 defeat of the player.
SimulatedGroupRound simulateGroupRound(const Fixtures& fixtures, int round, const Qualities& qualities,
                                       std::string_view winCondition, std::string_view player, Random& random);

// Adds each result to the records of the teams it names, within its group.
void applyGroupRound(Groups& groups, const GroupRound& round);

// The group (0..7) whose list holds the team, or -1.
int groupOf(const Groups& groups, std::string_view team);
// First or second of its group in ranking order.
bool qualifiedFromGroup(const Groups& groups, const Qualities& qualities, std::string_view team);

// The round of 16 from the ranked groups: [A1, B2], [C1, D2], [E1, F2], [G1, H2], [B1, A2],
// [D1, C2], [F1, E2], [H1, G2]; every later stage empty.
Bracket bracketFromGroups(const Groups& groups, const Qualities& qualities);

// The matches of the knockout step that `phase` names ("roundOf16" ... "Final", the final
// then the match for third place); none for any other phase or a stage not yet filled.
std::vector<Fixture> knockoutMatches(const Bracket& bracket, TournamentPhase phase);

struct SimulatedKnockoutRound {
  std::vector<MatchOutcome> results;
  std::string opponent;
  bool playerInFinal = false;  // the player's match is the final itself
};
// Simulates the step `phase` names, each match with its own qualities and, when timed, its
// own goal budget; the player's match holds the placeholder.
SimulatedKnockoutRound simulateKnockoutRound(const Bracket& bracket, TournamentPhase phase, const Qualities& qualities,
                                             std::string_view winCondition, std::string_view player, Random& random);

// Fills the stage after the step just played; `phase` is the phase the simulation moved to
// ("quarterFinals" after the round of 16, ..., "END" changes nothing).
void fillNextStage(Bracket& bracket, TournamentPhase phase, const std::vector<MatchOutcome>& results);

// Whether the player's team still plays in the step `phase` names.
bool stillIn(const Bracket& bracket, TournamentPhase phase, std::string_view player);

// "WIN" or "runner-up" when the player played the final (result 0), else "third place" or
// "fourth place".
TournamentPhase finalStanding(const std::vector<MatchOutcome>& finalStage, std::string_view player);

// What follows a step of the tournament: one of its screens or steps, or the player's match.
// The scenes name the scene it leads to.
enum class TournamentStep : std::uint8_t {
  hub,
  groupsView,
  groupsResult,  // the pending group round applied
  groupsResultView,
  knockout,
  knockoutResult,  // the pending knockout round applied
  knockoutResultView,
  notQualified,
  end,  // the end screen with the final standing
  match,
};

// Where "Continue tournament" leads, from the phase and whether each round document has
// been applied (a missing one counts as applied).
TournamentStep continuationStep(TournamentPhase phase, bool groupRoundRead, bool knockoutRoundRead);

}  // namespace kv
