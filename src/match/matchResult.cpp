#include "match/matchResult.h"

#include <array>
#include <optional>

#include "app/catalogue.h"
#include "app/progress.h"
#include "app/settings.h"
#include "platform/session.h"
#include "platform/storage.h"

namespace kv {

namespace {

constexpr const char* kTournamentRecord = "tournament_tournament.json";
constexpr const char* kLeagueRecord = "league_league.json";
constexpr const char* kGroupRound = "tournament_simulateRound.json";
constexpr const char* kKnockoutRound = "tournament_simulateKnockout.json";
constexpr const char* kLeagueRound = "league_simulateRound.json";

constexpr std::array<const char*, 8> kGroups{"A", "B", "C", "D", "E", "F", "G", "H"};

// The knockout entries searched, by the phase the round simulation has already moved to.
struct KnockoutEntries {
  std::string_view phase;
  int entries;
};
constexpr std::array<KnockoutEntries, 4> kKnockoutEntries{{
    {"quarterFinals", 8},  // the round of 16 was played
    {"semiFinals", 4},     // the quarter-finals
    {"Final", 2},          // the semi-finals
    {"END", 2},            // the final ("1"), else the match for third place ("2")
}};

struct LeagueDivision {
  const char* key;
  int entries;
};
constexpr std::array<LeagueDivision, 4> kLeagueDivisions{{{"1", 10}, {"2", 10}, {"3", 10}, {"4", 8}}};
// Division 4 plays only the rounds before this counter has passed 16.
constexpr int kLastRoundWithDivisionFour = 16;

constexpr int kScoreSize = 60, kLongScoreSize = 50, kVeryLongScoreSize = 40;
constexpr std::size_t kLongLine = 30, kVeryLongLine = 40;

std::string textMember(const std::optional<Json>& record, const char* key, std::string fallback = {}) {
  if (!record || !record->is_object()) return fallback;
  const auto it = record->find(key);
  return it != record->end() && it->is_string() ? it->get<std::string>() : fallback;
}

struct PlayedScore {
  std::string team;
  int homeGoals = 0;
  int awayGoals = 0;
};

// Writes the score into a result whose two team names stand at nameAt and nameAt + 1,
// when the player's team is one of them. The player's goals go to the player's position.
bool writeInto(Json& result, std::size_t nameAt, const PlayedScore& score) {
  if (!result.is_array() || result.size() < nameAt + 2) return false;
  const Json& first = result[nameAt];
  const Json& second = result[nameAt + 1];
  if (first.is_string() && first.get<std::string>() == score.team) {
    result[0] = score.homeGoals;
    result[1] = score.awayGoals;
    return true;
  }
  if (second.is_string() && second.get<std::string>() == score.team) {
    result[0] = score.awayGoals;
    result[1] = score.homeGoals;
    return true;
  }
  return false;
}

bool writeGroupRound(Json& document, const PlayedScore& score) {
  for (const char* group : kGroups) {
    auto it = document.find(group);
    if (it == document.end() || !it->is_array()) continue;
    for (Json& result : *it)
      if (writeInto(result, 2, score)) return true;
  }
  return false;
}

// Under a timed condition the result is [g1, g2, goldenGoal, team1, team2].
bool writeKnockoutRound(Json& document, int entries, bool timed, bool goldenGoal, const PlayedScore& score) {
  for (int k = 1; k <= entries; ++k) {
    auto it = document.find(std::to_string(k));
    if (it == document.end()) continue;
    if (writeInto(*it, timed ? 3 : 2, score)) {
      if (timed) (*it)[2] = goldenGoal;
      return true;
    }
  }
  return false;
}

bool writeLeagueRound(Json& document, bool divisionFourPlayed, const PlayedScore& score) {
  for (const LeagueDivision& division : kLeagueDivisions) {
    if (std::string_view(division.key) == "4" && !divisionFourPlayed) continue;
    auto it = document.find(division.key);
    if (it == document.end() || !it->is_array()) continue;
    const auto count = std::min<std::size_t>(it->size(), static_cast<std::size_t>(division.entries));
    for (std::size_t i = 0; i < count; ++i)
      if (writeInto((*it)[i], 2, score)) return true;
  }
  return false;
}

// Reads, changes and writes back a round document; untouched when it lacks the team.
template <typename Write>
void updateRoundDocument(const Storage& storage, const char* name, Write write) {
  auto document = storage.readDocument(name);
  if (!document || !document->is_object()) return;
  if (write(*document)) storage.writeDocument(name, *document);
}

void writePlayedScore(const Storage& storage, Session& session) {
  const std::string condition = session.text("gameCondition", "normal");
  PlayedScore score{{}, session.number("homeGoals"), session.number("awayGoals")};
  if (condition == "tournament group" || condition == "tournament knockout" || condition == "tournament Final") {
    const auto record = storage.readDocument(kTournamentRecord);
    score.team = textMember(record, "team");
    const std::string phase = textMember(record, "phase", "none");
    if (condition == "tournament group") {
      updateRoundDocument(storage, kGroupRound, [&](Json& d) { return writeGroupRound(d, score); });
      return;
    }
    const bool timed = isTimedCondition(textMember(record, "winCondition"));
    const bool goldenGoal = session.flag("wonInGoldenGoal");
    for (const KnockoutEntries& round : kKnockoutEntries) {
      if (round.phase != phase) continue;
      if (condition == "tournament Final" && phase != "END") break;
      updateRoundDocument(storage, kKnockoutRound,
                          [&](Json& d) { return writeKnockoutRound(d, round.entries, timed, goldenGoal, score); });
    }
    // The golden-goal mark belongs to this result alone.
    if (timed) session.set("wonInGoldenGoal", false);
    return;
  }
  if (condition == "league") {
    const auto record = storage.readDocument(kLeagueRecord);
    score.team = textMember(record, "team");
    bool divisionFour = false;
    if (record && record->is_object()) {
      const auto round = record->find("round");
      divisionFour = round != record->end() && round->is_number() && round->get<double>() <= kLastRoundWithDivisionFour;
    }
    updateRoundDocument(storage, kLeagueRound, [&](Json& d) { return writeLeagueRound(d, divisionFour, score); });
  }
}

std::string playerTeam(const Storage& storage, const Session& session) {
  const std::string condition = session.text("gameCondition", "normal");
  if (condition.find("tournament") != std::string::npos)
    return textMember(storage.readDocument(kTournamentRecord), "team");
  if (condition == "league") return textMember(storage.readDocument(kLeagueRecord), "team");
  return session.text("homeTeam");
}

}  // namespace

void recordMatchEnd(const Storage& storage, Session& session) {
  writePlayedScore(storage, session);
  countMatch(storage, session.number("lastMatchDifficult", kMinStars), session.number("homeGoals"),
             session.number("awayGoals"));
}

AfterMatch matchEndNext(std::string_view gameCondition) {
  if (gameCondition == "tournament group") return AfterMatch::groupRound;
  if (gameCondition == "tournament knockout" || gameCondition == "tournament Final") return AfterMatch::knockoutRound;
  if (gameCondition == "league") return AfterMatch::leagueRound;
  return AfterMatch::mainMenu;
}

std::string_view matchEndButtonLabel(std::string_view gameCondition) {
  return matchEndNext(gameCondition) == AfterMatch::mainMenu ? "Back" : "Continue";
}

std::string_view matchEndHeadline(std::string_view matchResult) {
  if (matchResult == "win") return "YOU WON";
  if (matchResult == "draw") return "YOU DREW";
  return "YOU LOST";
}

std::string matchEndScoreLine(std::string_view playerTeam, int homeGoals, int awayGoals, std::string_view opponent) {
  return resultName(playerTeam) + " " + std::to_string(homeGoals) + " - " + std::to_string(awayGoals) + " " +
         resultName(opponent);
}

int matchEndScoreSize(std::string_view line) {
  if (line.size() > kVeryLongLine) return kVeryLongScoreSize;
  if (line.size() > kLongLine) return kLongScoreSize;
  return kScoreSize;
}

MatchEndTexts describeMatchEnd(const Storage& storage, const Session& session) {
  const std::string condition = session.text("gameCondition", "normal");
  MatchEndTexts texts;
  texts.headline = matchEndHeadline(session.text("matchResult"));
  texts.scoreLine = matchEndScoreLine(playerTeam(storage, session), session.number("homeGoals"),
                                      session.number("awayGoals"), session.text("awayTeam"));
  texts.scoreSize = matchEndScoreSize(texts.scoreLine);
  texts.buttonLabel = matchEndButtonLabel(condition);
  texts.next = matchEndNext(condition);
  return texts;
}

}  // namespace kv
