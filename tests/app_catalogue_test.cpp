/*
 * Checks the team, venue and ball tables together with the lookups, shown names and image paths
 * built on them. The early tests settle which spellings count as teams, and the path tests then
 * feed in names outside the tables to see which fallback image comes back. The tests only read the
 * catalogue, so they share no changing state and can run in any order.
 */
#include "app/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace kv {
namespace {

// The set size shows 79 different names, and the lookup of each name must return its own position.
// That second check also rules out duplicates, since one name cannot return two indexes.
TEST(AppCatalogue, HoldsSeventyNineDistinctSortedTeamsWithTheirOwnSpellings) {
  std::set<std::string_view> distinct(kTeams.begin(), kTeams.end());
  EXPECT_EQ(distinct.size(), 79u);
  EXPECT_TRUE(std::is_sorted(kTeams.begin(), kTeams.end()));
  EXPECT_EQ(kTeams.front(), "Algeria");
  EXPECT_EQ(kTeams.back(), "Wales");
  for (std::size_t i = 0; i < kTeams.size(); ++i) {
    // A space would break the split between stored names, which use underscores, and shown names.
    EXPECT_EQ(kTeams[i].find(' '), std::string_view::npos) << kTeams[i];
    EXPECT_EQ(teamIndex(kTeams[i]), static_cast<int>(i));
  }
  EXPECT_TRUE(isTeam("Croacia"));
  EXPECT_TRUE(isTeam("Marocco"));
  EXPECT_TRUE(isTeam("Costa_Rica"));
}

// Matching is exact: correct spellings and spaced forms that are only shown, another case, a
// trailing blank and path text all fail.
TEST(AppCatalogue, RejectsNamesOutsideTheCatalogue) {
  for (std::string_view name :
       {"random", "Croatia", "Costa Rica", "brazil", "", "../Brazil", "Brazil ", "Images/Teams/Brazil"}) {
    EXPECT_FALSE(isTeam(name)) << name;
    EXPECT_EQ(teamIndex(name), -1) << name;
  }
}

// displayName may break a long name over two lines, while resultName gives the same words on one
// line.
TEST(AppCatalogue, DisplayAndResultNames) {
  struct Case {
    std::string_view team, shown, result;
  };
  const Case cases[] = {
      {"Brazil", "Brazil", "Brazil"},
      {"Costa_Rica", "Costa Rica", "Costa Rica"},
      {"Northern_Ireland", "Northern Ireland", "Northern Ireland"},
      {"United_States", "United States", "United States"},
      {"Bosnia_and_Herzegovina", "Bosnia and\nHerzegovina", "Bosnia and Herzegovina"},
      {"Trinidad_and_Tobago", "Trinidad and\nTobago", "Trinidad and Tobago"},
      {"United_Arab_Emirates", "United Arab\nEmirates", "United Arab Emirates"},
      {"random", "random", "random"},
      // Shown spelt right; the catalogue keeps its own spelling for documents and flags.
      {"Croacia", "Croatia", "Croatia"},
      {"Marocco", "Morocco", "Morocco"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(displayName(c.team), c.shown) << c.team;
    EXPECT_EQ(resultName(c.team), c.result) << c.team;
  }
  int twoLine = 0;
  // Each comparison adds 0 or 1, so a new team that breaks over two lines changes this count.
  for (auto team : kTeams) twoLine += displayName(team).find('\n') != std::string::npos;
  EXPECT_EQ(twoLine, 3);
}

// An unknown name is replaced as a whole by the random flag, so none of its text reaches the path.
TEST(AppCatalogue, FlagPathKeepsUnderscoresAndNeverBuildsFromUnknownNames) {
  EXPECT_EQ(flagPath("Costa_Rica"), "Images/Teams/Costa_Rica_flag.png");
  EXPECT_EQ(flagPath("random"), "Images/Teams/random_flag.png");
  for (std::string_view name : {"../x", "Costa Rica", "", "../../etc/passwd", "Brazil/../.."})
    EXPECT_EQ(flagPath(name), "Images/Teams/random_flag.png") << name;
}

TEST(AppCatalogue, VenueAndBallTablesInPickerOrder) {
  // The sizes are asserted, not just expected, because the lines below index up to 7 and 9.
  ASSERT_EQ(kVenues.size(), 8u);
  ASSERT_EQ(kBalls.size(), 10u);
  EXPECT_EQ(kVenues[0].value, "random");
  EXPECT_EQ(kBalls[0].value, "random");
  EXPECT_EQ(kVenues[1].value, "neighborhood");
  EXPECT_EQ(kBalls[1].value, "old");
  EXPECT_EQ(kVenues[7].value, "chequer");
  EXPECT_EQ(kBalls[9].value, "world_cup");
  EXPECT_EQ(kVenues[1].label, "neighborhood venue");
  EXPECT_EQ(kBalls[1].label, "old ball");
  EXPECT_EQ(kBalls[5].label, "ice hockey puck");
  EXPECT_EQ(kBalls[7].label, "club championship ball");
  EXPECT_EQ(kBalls[9].label, "world cup ball");
  // Entries 0 and 1 are always available; every other entry is won.
  for (std::size_t i = 0; i < kVenues.size(); ++i) EXPECT_EQ(kVenues[i].rule == kAlwaysAvailable, i < 2) << i;
  for (std::size_t i = 0; i < kBalls.size(); ++i) EXPECT_EQ(kBalls[i].rule == kAlwaysAvailable, i < 2) << i;
}

// "random" has a picker entry, 0, but is no venue or ball in itself, so isVenue and isBall refuse
// it. An unknown value has entry -1.
TEST(AppCatalogue, VenueAndBallValues) {
  EXPECT_TRUE(isVenue("basketball"));
  EXPECT_TRUE(isBall("basketball"));
  EXPECT_TRUE(isBall("ice_hockey"));
  EXPECT_FALSE(isVenue("random"));
  EXPECT_FALSE(isBall("random"));
  EXPECT_FALSE(isVenue("old"));
  EXPECT_FALSE(isBall("neighborhood"));
  EXPECT_FALSE(isBall("ice hockey"));
  EXPECT_EQ(venueEntry("random"), 0);
  EXPECT_EQ(venueEntry("tennis"), 6);
  EXPECT_EQ(ballEntry("tennis"), 6);
  EXPECT_EQ(ballEntry("nope"), -1);
}

// "random" has a sample picture and a ball picture of its own but no field to play on, so
// fieldImagePath gives the neighborhood field. A venue name passed as a ball, such as "chequer",
// gives the old ball.
TEST(AppCatalogue, AssetPathsFallBackToSafeImages) {
  EXPECT_EQ(fieldImagePath("beach"), "Images/Fields/beach_field.png");
  EXPECT_EQ(fieldImagePath("random"), "Images/Fields/neighborhood_field.png");
  EXPECT_EQ(fieldImagePath("../x"), "Images/Fields/neighborhood_field.png");
  EXPECT_EQ(fieldSamplePath("random"), "Images/FieldsSample/random_field.png");
  EXPECT_EQ(fieldSamplePath("chequer"), "Images/FieldsSample/chequer_field.png");
  EXPECT_EQ(fieldSamplePath("old"), "Images/FieldsSample/neighborhood_field.png");
  EXPECT_EQ(ballImagePath("world_cup"), "Images/Balls/world_cup_ball.png");
  EXPECT_EQ(ballImagePath("random"), "Images/Balls/random_ball.png");
  EXPECT_EQ(ballImagePath("../../x"), "Images/Balls/old_ball.png");
  EXPECT_EQ(ballImagePath("chequer"), "Images/Balls/old_ball.png");
}

}  // namespace
}  // namespace kv
