/*
 * Checks that a competition keeps the quality table it was frozen with, whatever is saved to the
 * player's table later. The tests pass a loaded table to freezeQualities and read the
 * competition's own document back.
 */
#include "competition/frozenQualities.h"

#include "app/quality.h"
#include "app_fixture.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using FrozenQualities = test::DocumentsDir;

TEST_F(FrozenQualities, CompetitionsFreezeTheTableInForce) {
  ASSERT_TRUE(freezeQualities(storage(), kTournamentQualityDocument, loadQualityTable(storage())));
  EXPECT_EQ(storage().readDocument(kTournamentQualityDocument), defaultQualityTable(storage()));

  Json edited = defaultQualityTable(storage());
  edited["Brazil"] = 2;
  ASSERT_TRUE(saveQualityTable(storage(), edited));
  ASSERT_TRUE(freezeQualities(storage(), kLeagueQualityDocument, loadQualityTable(storage())));

  // A later edit does not reach the competitions.
  edited["Brazil"] = 4;
  ASSERT_TRUE(saveQualityTable(storage(), edited));
  // Brazil now has three values: 5 from the default table frozen first, 2 from the edit before the
  // league's freeze, and 4 in the table in force.
  EXPECT_EQ(qualityOf(readFrozenTable(storage(), kTournamentQualityDocument), "Brazil"), 5);
  EXPECT_EQ(qualityOf(readFrozenTable(storage(), kLeagueQualityDocument), "Brazil"), 2);
  EXPECT_EQ(readFrozenQualities(storage(), kLeagueQualityDocument).of("Brazil"), 2);
  EXPECT_EQ(qualityOf(loadQualityTable(storage()), "Brazil"), 4);

  // A competition table that is missing reads as the default table.
  EXPECT_EQ(readFrozenTable(storage(), "tournament_missing.json"), defaultQualityTable(storage()));
}

TEST_F(FrozenQualities, FailedFreezeIsReported) {
  // No folder can be created under /proc, so the write must fail; the resources path is still the
  // usual one.
  Storage unwritable("/proc/korvalo-no-such-dir", KORVALO_TEST_RESOURCES);
  EXPECT_FALSE(freezeQualities(unwritable, kTournamentQualityDocument, loadQualityTable(unwritable)));
}

}  // namespace
}  // namespace kv
