#pragma once
// Standings shared by the tournament's groups and the league's divisions: the team record,
// one result applied to two records, and the one ranking order every table, bracket and
// end of season uses. Plain data, no documents, no SDL.
#include "app/catalogue.h"
#include "platform/storage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// A team's standing in a group or a division; matches played is the sum of the first three.
struct TeamRecord {
  std::string name;
  int victories = 0;
  int draws = 0;
  int losses = 0;
  int goalsScored = 0;
  int goalsConceded = 0;
  int points = 0;
  friend bool operator==(const TeamRecord&, const TeamRecord&) = default;
};

inline constexpr int kPointsForVictory = 3;
inline constexpr int kPointsForDraw = 1;

// Whole stars per catalogue team, as a competition froze them. Anything that is not a
// catalogue team rates as the lowest quality.
struct Qualities {
  std::array<int, kTeams.size()> stars{};
  int of(std::string_view team) const;
  // From a quality table as "difficult.json" holds it, normalised the way every reader does.
  static Qualities fromTable(const Json& table);
};

// The mark the match end stores beside a played score, in the same write: the count the
// progress record owes the match. The two documents cannot be written at once, and a game
// stopped between them (killed, or the second write failed) would keep the score and lose
// the count; while the round is unread the mark says the count is still owed as long as the
// star bucket's total stands where it stood before (`countedFrom`), so it is counted once.
struct MatchCountMark {
  int stars = 1;  // the bucket, "star1" to "star6"
  int teamGoals = 0;
  int opponentGoals = 0;
  int countedFrom = 0;
  friend bool operator==(const MatchCountMark&, const MatchCountMark&) = default;
};
inline constexpr const char* kMatchCountMember = "matchCount";
Json toJson(const MatchCountMark& mark);
// A round document its competition has not taken in yet: "hasBeenRead" is false (missing or
// of another type, it reads as taken in).
bool isUnreadRound(const Json& roundDocument);
// The mark of a round document that is still unread; nothing when it is read, carries no
// mark, or a damaged one.
std::optional<MatchCountMark> owedMatchCount(const Json& roundDocument);

// The mark of a round whose player's match kicked off: the bucket a quit counts its loss in
// and the bucket's total before it ("matchStarted"). Nothing when the member is missing or
// damaged.
struct StartedMatchMark {
  int stars = 1;
  int countedFrom = 0;
};
inline constexpr const char* kMatchStartedMember = "matchStarted";
std::optional<StartedMatchMark> startedMatch(const Json& roundDocument);

// The score the player's team played, which the match end writes over its placeholder in
// a round document.
struct PlayedScore {
  std::string team;
  int teamGoals = 0;
  int opponentGoals = 0;
  bool goldenGoal = false;  // kept only where the round stores it: a timed knockout
  // Stored beside the score when present.
  std::optional<MatchCountMark> count;
};

// The played counts of one match added to both records.
void applyResult(TeamRecord& first, TeamRecord& second, int firstGoals, int secondGoals);

// points x 10,000,000 + goal difference x 10,000 + goals scored x 10 + quality.
std::int64_t rankingScore(const TeamRecord& record, const Qualities& qualities);

// Indices into `records`, best first: by ranking score, and between teams equal in every
// count and in quality by catalogue order, so a complete tie (every table at the start of a
// season) comes out the same on every screen, in every bracket and at the end of a season,
// whatever order the document stored them in.
std::vector<int> rankOrder(const std::vector<TeamRecord>& records, const Qualities& qualities);
// A sorted copy, best first, by the same order.
std::vector<TeamRecord> ranked(std::vector<TeamRecord> records, const Qualities& qualities);

// A fresh record for a team, every count 0.
TeamRecord freshRecord(std::string_view team);

// Document form: the seven members of the record. Reading keeps what is usable: a count
// that is missing, not a whole number or out of range reads as 0. The name is returned as
// stored; callers check it against the catalogue.
Json toJson(const TeamRecord& record);
TeamRecord teamRecordFromJson(const Json& value);

}  // namespace kv
