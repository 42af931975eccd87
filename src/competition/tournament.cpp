/*
 * Runs a tournament's rules as free functions over values the caller passes in; nothing is kept
 * between calls. rankTeams feeds drawGroups, whose groups feed drawFixtures, and
 * simulateGroupRound turns one round of those fixtures into results for applyGroupRound. After the
 * third round bracketFromGroups seeds the knockout, where simulateKnockoutRound and fillNextStage
 * alternate, each stage being built from the results of the one before. The player's own match
 * leaves a simulation as a fixed defeat that stands until a played score replaces it. Random
 * choices come from the one generator handed down, so the order of draws is part of the result.
 */
#include "competition/tournament.h"

#include "app/settings.h"
#include "match/matchSimulator.h"
#include "platform/random.h"

#include <algorithm>
#include <numeric>

namespace kv {

namespace {

// Index of group H, and also the number of groups before it: a loop up to this value covers A to G
// only.
constexpr int kGroupH = 7;
constexpr int kPlaceholderPlayerGoals = 0, kPlaceholderOpponentGoals = 5;

// The placed marks over the ranking, and the draw from one pot.
class Draw {
public:
  // Keeps references to the ranking and the generator, so both must outlive this object.
  Draw(const std::vector<std::string>& ranking, Random& random) : ranking_(ranking), random_(random) {
    placed_.assign(ranking_.size(), false);
  }

  // Searches the names rather than the marks, because a team taken from the catalogue may have no
  // rank and so no mark.
  bool isPlaced(std::string_view team) const { return std::find(names_.begin(), names_.end(), team) != names_.end(); }

  // Marks each rank that holds the name, so a ranking that lists a team twice cannot offer it
  // again.
  void place(std::vector<TeamRecord>& group, std::string_view team) {
    for (size_t i = 0; i < ranking_.size(); ++i)
      if (ranking_[i] == team) placed_[i] = true;
    names_.emplace_back(team);
    group.push_back(freshRecord(team));
  }

  // A clear team of the pot, uniformly; a pot that ran short gives way to the whole
  // ranking, and that to the catalogue, so every call places a team.
  void fromPot(std::vector<TeamRecord>& group, int pot) {
    // The pot's end is cut to the ranking's length. With 20 ranked names, the pot {8, 24} covers
    // ranks 8 to 19, and {24, 56} covers none because its first rank is already past the end.
    const int end = std::min<int>(kPots[size_t(pot)].end, int(ranking_.size()));
    std::vector<std::string_view> clear;
    for (int i = kPots[size_t(pot)].first; i < end; ++i)
      if (!placed_[size_t(i)] && !isPlaced(ranking_[size_t(i)]) && isTeam(ranking_[size_t(i)]))
        clear.push_back(ranking_[size_t(i)]);
    if (clear.empty())
      for (size_t i = 0; i < ranking_.size(); ++i)
        if (!placed_[i] && !isPlaced(ranking_[i]) && isTeam(ranking_[i])) clear.push_back(ranking_[i]);
    if (clear.empty())
      for (std::string_view team : kTeams)
        if (!isPlaced(team)) clear.push_back(team);
    if (clear.empty()) return;  // more groups than teams: cannot happen with 79 teams
    place(group, clear[size_t(random_.integer(0, int(clear.size()) - 1))]);
  }

private:
  const std::vector<std::string>& ranking_;
  Random& random_;
  std::vector<bool> placed_;
  std::vector<std::string> names_;
};

// `count` different groups from `candidates`, uniformly; the rest stay in `others`.
void chooseGroups(std::vector<int> candidates, int count, Random& random, std::vector<int>& chosen,
                  std::vector<int>& others) {
  // The candidates are a private copy, and a drawn group is erased from it so it cannot come up
  // twice. What remains keeps its ascending order, and a count above the number of candidates just
  // takes them all.
  for (int k = 0; k < count && !candidates.empty(); ++k) {
    const int at = random.integer(0, int(candidates.size()) - 1);
    chosen.push_back(candidates[size_t(at)]);
    candidates.erase(candidates.begin() + at);
  }
  others = candidates;
}

// The player is taken to be one of the two names; a fixture without the player would be filled as
// if the player were second. Callers check with names() first.
MatchOutcome placeholder(const Fixture& fixture, std::string_view player) {
  MatchOutcome m{0, 0, false, fixture[0], fixture[1]};
  if (fixture[0] == player) {
    m.firstGoals = kPlaceholderPlayerGoals;
    m.secondGoals = kPlaceholderOpponentGoals;
  } else {
    m.firstGoals = kPlaceholderOpponentGoals;
    m.secondGoals = kPlaceholderPlayerGoals;
  }
  return m;
}

// A team's own side of one result.
void addOwn(TeamRecord& r, int own, int other) {
  r.goalsScored += own;
  r.goalsConceded += other;
  if (own > other) {
    r.victories += 1;
    r.points += kPointsForVictory;
  } else if (own == other) {
    r.draws += 1;
    r.points += kPointsForDraw;
  } else {
    r.losses += 1;
  }
}

}  // namespace

// Tests for a value before reading it, so a missing phase falls to fourth place just as an
// unfinished one does.
TournamentPhase shownStanding(std::optional<TournamentPhase> phase) {
  return phase && isFinalStanding(*phase) ? *phase : TournamentPhase::fourthPlace;
}

// Uses the phase as an index into kPhaseNames, so that table must keep the order of the enum.
// Going through shownStanding means only rows with a header are reached.
std::string_view standingHeader(std::optional<TournamentPhase> phase) {
  return kPhaseNames[size_t(shownStanding(phase))].header;
}

TournamentPhase nextPhase(TournamentPhase phase) {
  if (phase >= TournamentPhase::end) return phase;
  return TournamentPhase(std::uint8_t(phase) + 1);
}

TournamentPhase previousPhase(TournamentPhase phase) {
  // Standings lie above `end` in the enum, so the second test keeps them from stepping back into
  // one another or into `end`.
  if (phase == TournamentPhase::round1 || phase > TournamentPhase::end) return phase;
  return TournamentPhase(std::uint8_t(phase) - 1);
}

int groupRoundOf(TournamentPhase phase) {
  if (phase == TournamentPhase::round1) return 1;
  if (phase == TournamentPhase::round2) return 2;
  return 3;
}

std::vector<std::string> rankTeams(const Qualities& qualities) {
  // Sorted by catalogue index, whose quality is at hand: no name is looked up in the sort.
  std::array<std::size_t, kTeams.size()> order{};
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The indices start in catalogue order and the sort is stable with a strict comparison, which is
  // what leaves equal teams in that order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return qualities.stars[a] > qualities.stars[b]; });
  std::vector<std::string> ranking;
  ranking.reserve(order.size());
  for (const std::size_t i : order) ranking.emplace_back(kTeams[i]);
  return ranking;
}

Groups drawGroups(const std::vector<std::string>& ranking, std::string_view player, Random& random) {
  Groups g;
  Draw draw(ranking, random);
  // Seven of the eight teams in the first pot are used here, one for each group from A to G. After
  // step 3 those groups hold two teams and group H holds three.
  for (int x = 0; x < kGroupH; ++x) draw.fromPot(g[size_t(x)], 0);  // step 1
  draw.fromPot(g[kGroupH], 1);                                      // step 2
  draw.fromPot(g[kGroupH], 1);
  for (int x = 0; x < kGroupCount; ++x) draw.fromPot(g[size_t(x)], 1);  // step 3

  std::vector<int> aToG(kGroupH);
  std::iota(aToG.begin(), aToG.end(), 0);
  std::vector<int> chosen, others;
  // The player's team may already have come out of the first two pots. Then each group gets one
  // more team, which completes H, and A to G need a fourth: two from the third pot and five from
  // the last.
  if (draw.isPlaced(player)) {  // step 4
    for (int x = 0; x < kGroupCount; ++x) draw.fromPot(g[size_t(x)], 2);
    chooseGroups(aToG, 2, random, chosen, others);
  } else {  // step 5
    const int playerGroup = random.integer(0, kGroupCount - 1);
    // The player is placed before any further draw, so no later pot can yield the same team again.
    draw.place(g[size_t(playerGroup)], player);
    // With the player in H that group is full at four, so only A to G are drawn for: one team
    // each, then a fourth from the third pot for three of them and from the last pot for the other
    // four.
    if (playerGroup == kGroupH) {
      for (int x : aToG) draw.fromPot(g[size_t(x)], 2);
      chooseGroups(aToG, 3, random, chosen, others);
    } else {
      // With the player in C, for example, C already holds three teams, and this draw brings the
      // other six of A to G to three as well. H has had three since step 3, so all eight groups
      // are one short and all take part in the last choice.
      for (int x : aToG)
        if (x != playerGroup) draw.fromPot(g[size_t(x)], 2);
      std::vector<int> all(kGroupCount);
      std::iota(all.begin(), all.end(), 0);
      chooseGroups(all, 3, random, chosen, others);
    }
  }
  // Each group is in exactly one of the two lists, so this pair of loops brings the groups that
  // are still short to four.
  for (int x : chosen) draw.fromPot(g[size_t(x)], 2);
  for (int x : others) draw.fromPot(g[size_t(x)], 3);
  return g;
}

Groups drawGroups(const std::vector<std::string>& ranking, std::string_view player) {
  return drawGroups(ranking, player, rng());
}

GroupFixtures drawFixtures(const std::vector<TeamRecord>& group, Random& random) {
  GroupFixtures f;
  // A group of any other size yields fixtures with empty names, which also keeps the indices below
  // in range.
  if (group.size() != size_t(kTeamsPerGroup)) return f;
  std::vector<int> left = {1, 2, 3};
  for (int round = 0; round < kGroupRounds; ++round) {
    const int at = random.integer(0, int(left.size()) - 1);
    // Each round takes a different opponent for the first team, and the two teams left over meet
    // each other. If 2 is drawn, the fixtures are 0 against 2 and 1 against 3; three such rounds
    // use up all six pairs.
    const int opponent = left[size_t(at)];
    left.erase(left.begin() + at);
    std::vector<int> rest;
    for (int t = 1; t < kTeamsPerGroup; ++t)
      if (t != opponent) rest.push_back(t);
    f[size_t(round)][0] = {group[0].name, group[size_t(opponent)].name};
    f[size_t(round)][1] = {group[size_t(rest[0])].name, group[size_t(rest[1])].name};
  }
  return f;
}

Fixtures drawFixtures(const Groups& groups, Random& random) {
  Fixtures f;
  for (int x = 0; x < kGroupCount; ++x) f[size_t(x)] = drawFixtures(groups[size_t(x)], random);
  return f;
}

SimulatedGroupRound simulateGroupRound(const Fixtures& fixtures, int round, const Qualities& qualities,
                                       std::string_view winCondition, std::string_view player, Random& random) {
  SimulatedGroupRound out;
  // A round outside 1 to 3 is moved to the nearest valid one before it becomes an index from 0.
  const int r = std::clamp(round, 1, kGroupRounds) - 1;
  const bool timed = isTimedCondition(winCondition);
  for (int x = 0; x < kGroupCount; ++x)
    for (int k = 0; k < 2; ++k) {
      const Fixture& fixture = fixtures[size_t(x)][size_t(r)][size_t(k)];
      const int q1 = qualities.of(fixture[0]), q2 = qualities.of(fixture[1]);
      const int third = goalBudgetOrTarget(winCondition, random);
      // The player's match is simulated like the others and its score then replaced, so the
      // generator advances the same way whoever the player is and the other scores do not shift.
      const SimulatedScore s = timed ? timeMatch(q1, q2, third, random) : goalsMatch(q1, q2, third, random);
      MatchOutcome m{s.first, s.second, false, fixture[0], fixture[1]};
      if (!player.empty() && m.names(player)) {
        m = placeholder(fixture, player);
        out.opponent = fixture[0] == player ? fixture[1] : fixture[0];
      }
      out.results[size_t(x)][size_t(k)] = m;
    }
  return out;
}

void applyGroupRound(Groups& groups, const GroupRound& round) {
  // Goals and points are added to what the records hold, so applying the same round twice would
  // count it twice. The caller has to track whether a round was applied.
  for (int x = 0; x < kGroupCount; ++x)
    for (TeamRecord& r : groups[size_t(x)])
      for (const MatchOutcome& m : round[size_t(x)]) {
        if (m.first == r.name)
          addOwn(r, m.firstGoals, m.secondGoals);
        else if (m.second == r.name)
          addOwn(r, m.secondGoals, m.firstGoals);
      }
}

int groupOf(const Groups& groups, std::string_view team) {
  for (int x = 0; x < kGroupCount; ++x)
    for (const TeamRecord& r : groups[size_t(x)])
      if (r.name == team) return x;
  return -1;
}

bool qualifiedFromGroup(const Groups& groups, const Qualities& qualities, std::string_view team) {
  const int x = groupOf(groups, team);
  if (x < 0) return false;
  // Uses the same ranked order as bracketFromGroups, so this answer and the teams that enter the
  // bracket agree.
  const std::vector<TeamRecord> order = ranked(groups[size_t(x)], qualities);
  for (size_t i = 0; i < order.size() && i < 2; ++i)
    if (order[i].name == team) return true;
  return false;
}

Bracket bracketFromGroups(const Groups& groups, const Qualities& qualities) {
  std::array<std::array<std::string, 2>, kGroupCount> top;
  for (int x = 0; x < kGroupCount; ++x) {
    const std::vector<TeamRecord> order = ranked(groups[size_t(x)], qualities);
    for (size_t i = 0; i < 2 && i < order.size(); ++i) top[size_t(x)][i] = order[i].name;
  }
  // Winners first; the first four pairings feed the upper half of the bracket.
  constexpr std::array<std::array<int, 2>, 8> kPairings = {
      {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {1, 0}, {3, 2}, {5, 4}, {7, 6}}};
  Bracket b;
  for (size_t k = 0; k < kPairings.size(); ++k)
    b.roundOf16[k] = {top[size_t(kPairings[k][0])][0], top[size_t(kPairings[k][1])][1]};
  return b;
}

std::vector<Fixture> knockoutMatches(const Bracket& b, TournamentPhase phase) {
  std::vector<Fixture> out;
  auto addStage = [&](const auto& stage) {
    for (const auto& pair : stage) {
      // One incomplete pair empties the whole list, so callers get a full stage or nothing, never
      // part of one.
      if (pair.size() != 2) return out.clear();
      out.push_back({pair[0], pair[1]});
    }
  };
  if (phase == TournamentPhase::roundOf16)
    addStage(b.roundOf16);
  else if (phase == TournamentPhase::quarterFinals)
    addStage(b.quarterFinals);
  else if (phase == TournamentPhase::semiFinals)
    addStage(b.semiFinals);
  else if (phase == TournamentPhase::final)
    addStage(std::array<std::vector<std::string>, 2>{b.final, b.thirdPlace});
  return out;
}

SimulatedKnockoutRound simulateKnockoutRound(const Bracket& bracket, TournamentPhase phase, const Qualities& qualities,
                                             std::string_view winCondition, std::string_view player, Random& random) {
  SimulatedKnockoutRound out;
  const bool timed = isTimedCondition(winCondition);
  const std::vector<Fixture> matches = knockoutMatches(bracket, phase);
  for (size_t k = 0; k < matches.size(); ++k) {
    const Fixture& f = matches[k];
    const int q1 = qualities.of(f[0]), q2 = qualities.of(f[1]);
    MatchOutcome m{0, 0, false, f[0], f[1]};
    const int third = goalBudgetOrTarget(winCondition, random);
    if (timed) {
      const KnockoutScore s = timeMatchKnockout(q1, q2, third, random);
      m.firstGoals = s.first, m.secondGoals = s.second, m.goldenGoal = s.goldenGoal;
    } else {
      const SimulatedScore s = goalsMatch(q1, q2, third, random);
      m.firstGoals = s.first, m.secondGoals = s.second;
    }
    if (!player.empty() && m.names(player)) {
      // The placeholder replaces the whole outcome, so a golden goal from the simulated score is
      // dropped along with it.
      m = placeholder(f, player);
      out.opponent = f[0] == player ? f[1] : f[0];
      out.playerInFinal = phase == TournamentPhase::final && k == 0;
    }
    out.results.push_back(m);
  }
  return out;
}

void fillNextStage(Bracket& b, TournamentPhase phase, const std::vector<MatchOutcome>& results) {
  auto fill = [&](auto& stage, size_t played) {
    for (auto& entry : stage) entry.clear();
    // Neighbouring results feed one match: results 0 and 1 fill entry 0, and 6 and 7 fill entry 3.
    // Entries are cleared first so that a repeated call does not pile up names, and missing
    // results leave an entry short, which knockoutMatches treats as not filled.
    for (size_t k = 0; k < played && k < results.size(); ++k) stage[k / 2].push_back(results[k].winner());
  };
  if (phase == TournamentPhase::quarterFinals) {
    fill(b.quarterFinals, 8);
  } else if (phase == TournamentPhase::semiFinals) {
    fill(b.semiFinals, 4);
  } else if (phase == TournamentPhase::final) {
    b.final.clear();
    b.thirdPlace.clear();
    // Both semi-final results are used twice, the winner going to the final and the loser to the
    // match for third place.
    for (size_t k = 0; k < 2 && k < results.size(); ++k) {
      b.final.push_back(results[k].winner());
      b.thirdPlace.push_back(results[k].loser());
    }
  }
}

bool stillIn(const Bracket& b, TournamentPhase phase, std::string_view player) {
  // Searches the names already filled in, so fillNextStage must have run for the stage being asked
  // about.
  auto holds = [&](const auto& stage) {
    for (const auto& entry : stage)
      if (std::find(entry.begin(), entry.end(), player) != entry.end()) return true;
    return false;
  };
  if (phase == TournamentPhase::roundOf16) return holds(b.roundOf16);
  if (phase == TournamentPhase::quarterFinals) return holds(b.quarterFinals);
  if (phase == TournamentPhase::semiFinals) return holds(b.semiFinals);
  if (phase == TournamentPhase::final) return true;  // a finalist, or in the match for third place
  return false;
}

TournamentPhase finalStanding(const std::vector<MatchOutcome>& finalStage, std::string_view player) {
  // Compares goals from the player's side, whichever side that is. An equal score does not count
  // as a win.
  auto ownGoalsWin = [&](const MatchOutcome& m) {
    return m.first == player ? m.firstGoals > m.secondGoals : m.secondGoals > m.firstGoals;
  };
  using enum TournamentPhase;
  if (!finalStage.empty() && finalStage[0].names(player)) return ownGoalsWin(finalStage[0]) ? win : runnerUp;
  if (finalStage.size() > 1 && finalStage[1].names(player))
    return ownGoalsWin(finalStage[1]) ? thirdPlace : fourthPlace;
  return fourthPlace;
}

TournamentStep continuationStep(TournamentPhase phase, bool groupRoundRead, bool knockoutRoundRead) {
  // The phase roundOf16 still takes this branch, so a pending third round is applied before the
  // knockout begins.
  if (isGroupPhase(phase)) return groupRoundRead ? TournamentStep::groupsView : TournamentStep::groupsResult;
  if (!knockoutRoundRead) return TournamentStep::knockoutResult;
  // At `end` the last round has been applied but the standing is not yet recorded, so its results
  // are shown again. Once the phase is a final standing, only the end screen is left.
  if (phase == TournamentPhase::end) return TournamentStep::knockoutResultView;
  if (isFinalStanding(phase)) return TournamentStep::end;
  return TournamentStep::knockout;
}

}  // namespace kv
