/*
 * Checks how match results add up in team records, how records are ranked, and how a record is
 * read back from JSON. Record literals list name, wins, draws, losses, goals scored, goals
 * conceded and points. Equal stars from allThree keep quality neutral until a test raises one
 * team.
 */
#include "competition/standings.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

Qualities allThree() {
  Qualities q;
  q.stars.fill(3);
  return q;
}

TEST(Standings, ResultsCountPointsGoalsAndMatches) {
  TeamRecord a = freshRecord("Chile"), b = freshRecord("Peru");
  applyResult(a, b, 2, 1);  // win
  applyResult(a, b, 0, 0);  // draw
  applyResult(a, b, 1, 3);  // loss
  EXPECT_EQ(a, (TeamRecord{"Chile", 1, 1, 1, 3, 4, 4}));
  EXPECT_EQ(b, (TeamRecord{"Peru", 1, 1, 1, 4, 3, 4}));
}

TEST(Standings, OrderIsPointsThenDifferenceThenGoalsThenQualityThenCatalogue) {
  Qualities q = allThree();
  q.stars[size_t(teamIndex("Wales"))] = 5;
  // Stored in an order that is not the ranking.
  std::vector<TeamRecord> records = {
      {"Spain", 0, 0, 0, 0, 0, 0},                                  // complete tie with Algeria: catalogue order
      {"Algeria", 0, 0, 0, 0, 0, 0}, {"Wales", 0, 0, 0, 0, 0, 0},   // same counts, higher quality
      {"Peru", 1, 0, 0, 3, 2, 3},                                   // same points and difference, more goals
      {"Chile", 1, 0, 0, 1, 0, 3},   {"Brazil", 0, 0, 0, 5, 0, 6},  // most points
  };
  std::vector<std::string> names;
  for (const auto& r : ranked(records, q)) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Brazil", "Peru", "Chile", "Wales", "Algeria", "Spain"}));
  // records[3] is Peru: 3 points, a goal difference of 3 - 2 = 1, 3 goals and 3 stars give
  // 30,010,033.
  EXPECT_EQ(rankingScore(records[3], q), 3 * 10'000'000LL + 1 * 10'000 + 3 * 10 + 3);
}

TEST(Standings, DocumentFormKeepsUsableMembersOnly) {
  const TeamRecord r{"Chile", 2, 1, 0, 5, 2, 7};
  EXPECT_EQ(teamRecordFromJson(toJson(r)), r);
  const Json damaged = {{"name", "Chile"}, {"victories", -1},      {"draws", 1.5},
                        {"losses", "x"},   {"goalsScored", 1e300}, {"points", 4}};
  // Negative, fractional, text and oversized counts each fall back to 0, as does the absent
  // conceded count, while the usable points stay 4 and are not recomputed from the wins.
  EXPECT_EQ(teamRecordFromJson(damaged), (TeamRecord{"Chile", 0, 0, 0, 0, 0, 4}));
  EXPECT_EQ(teamRecordFromJson(Json::array()), TeamRecord{});
}

}  // namespace
}  // namespace kv
