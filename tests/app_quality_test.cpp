/*
 * Checks the table of team ratings at each stage of its life: the shipped resource, the defaults
 * built from it, the repair of a damaged or edited table, and the copy stored among the player's
 * documents. Whatever goes in, a table that comes out must pass expectComplete, which holds it to
 * the catalogue's teams and the permitted range. Bad input is mended team by team where the JSON
 * can be read, and replaced by the defaults where it cannot. The fixture's folder starts without a
 * stored table, so tests that need one write it first.
 */
#include "app/quality.h"

#include "app/catalogue.h"
#include "app_fixture.h"

namespace kv {
namespace {

using AppQuality = test::DocumentsDir;

// Equal size plus a hit for each catalogue name also rules out extra keys. The ASSERT macros leave
// just this helper, so the calling test carries on after a failure here.
void expectComplete(const Json& table) {
  ASSERT_TRUE(table.is_object());
  EXPECT_EQ(table.size(), kTeams.size());
  for (auto team : kTeams) {
    auto it = table.find(team);
    ASSERT_NE(it, table.end()) << team;
    ASSERT_TRUE(it->is_number_integer()) << team;
    EXPECT_GE(it->get<int>(), kMinQuality) << team;
    EXPECT_LE(it->get<int>(), kMaxQuality) << team;
  }
}

TEST_F(AppQuality, ShippedDefaultTableRatesEveryTeamAndNothingElse) {
  auto raw = storage().readResourceJson(kDefaultQualityResource);
  ASSERT_TRUE(raw) << "data/resetDifficult.json missing from " << KORVALO_TEST_RESOURCES;
  expectComplete(*raw);
  for (auto top : {"Brazil", "Argentina", "France", "Germany", "Spain", "England"})
    EXPECT_EQ(qualityOf(*raw, top), 5) << top;
  EXPECT_EQ(qualityOf(*raw, "Haiti"), 1);
  // Reads the bytes themselves, because parsing drops the whitespace that the next check looks
  // for: one team per line, indented by four spaces.
  std::ifstream file(storage().resourcePath(kDefaultQualityResource));
  std::string text((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(text.find("\n    \"Algeria\": 3"), std::string::npos) << "indented";
  // A complete resource must come through unchanged; filling gaps and clamping may alter nothing
  // in it.
  EXPECT_EQ(defaultQualityTable(storage()), *raw);
}

TEST_F(AppQuality, FreshInstallationUsesTheDefaultTable) {
  EXPECT_FALSE(exists(kQualityDocument));
  Json table = loadQualityTable(storage());
  EXPECT_EQ(table, defaultQualityTable(storage()));
  EXPECT_EQ(qualityOf(table, "Brazil"), 5);
  EXPECT_FALSE(exists(kQualityDocument));  // loading never writes
}

TEST_F(AppQuality, MissingOrBrokenResourceGivesThreeStarsEverywhere) {
  auto resources = dir() / "resources";
  std::filesystem::create_directories(resources / "data");
  // Both folders lie inside the fixture's own, so the resource can be broken here without touching
  // the shipped one.
  Storage noResource((dir() / "docs").string(), resources.string());
  for (const char* text : {"", "{\"Brazil\": 5", "[5, 5]", "\"x\""}) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the table is read. Opening it again truncates the previous case.
    std::ofstream(resources / kDefaultQualityResource) << text;
    Json table = defaultQualityTable(noResource);
    expectComplete(table);
    EXPECT_EQ(qualityOf(table, "Brazil"), kFallbackQuality) << text;
  }
  std::filesystem::remove(resources / kDefaultQualityResource);
  EXPECT_EQ(qualityOf(defaultQualityTable(noResource), "Wales"), kFallbackQuality);

  // A resource that rates only some teams keeps those ratings.
  std::ofstream(resources / kDefaultQualityResource) << R"({"Brazil": 5, "Cuba": 1})";
  // Gaps are filled singly: Brazil keeps 5 and Cuba keeps 1, while Spain, which the resource
  // leaves out, gets the fallback.
  Json partial = defaultQualityTable(noResource);
  expectComplete(partial);
  EXPECT_EQ(qualityOf(partial, "Brazil"), 5);
  EXPECT_EQ(qualityOf(partial, "Cuba"), 1);
  EXPECT_EQ(qualityOf(partial, "Spain"), kFallbackQuality);
}

TEST_F(AppQuality, QualityOfAStoredValueStaysWithinOneToFive) {
  // Numbers are rounded and then held to the range, so 3.6 reads as 4, 9 as 5 and -4 as 1. A
  // string or null is no number even if it looks like one, and gives the fallback, as does a
  // missing team.
  Json table = {{"Brazil", 9}, {"Cuba", 0},       {"Chile", -4}, {"Peru", 3.6},
                {"Togo", "5"}, {"Iran", nullptr}, {"Iraq", 2}};
  EXPECT_EQ(qualityOf(table, "Brazil"), 5);
  EXPECT_EQ(qualityOf(table, "Cuba"), 1);
  EXPECT_EQ(qualityOf(table, "Chile"), 1);
  EXPECT_EQ(qualityOf(table, "Peru"), 4);
  EXPECT_EQ(qualityOf(table, "Togo"), kFallbackQuality);
  EXPECT_EQ(qualityOf(table, "Iran"), kFallbackQuality);
  EXPECT_EQ(qualityOf(table, "Iraq"), 2);
  EXPECT_EQ(qualityOf(table, "Wales"), kFallbackQuality);
  EXPECT_EQ(qualityOf(Json("garbage"), "Wales"), kFallbackQuality);
}

TEST_F(AppQuality, NormalisingKeepsExactlyTheCatalogueTeams) {
  Json defaults = defaultQualityTable(storage());
  // One entry for each kind of trouble: 17 is clamped to 5, "two" is replaced by Chile's default,
  // and the two names outside the catalogue are dropped. Wales is absent and must be filled in.
  Json damaged = {{"Brazil", 1}, {"Spain", 17}, {"Chile", "two"}, {"Atlantis", 5}, {"random", 4}};
  Json table = normalisedQualityTable(damaged, defaults);
  expectComplete(table);
  EXPECT_EQ(table.count("Atlantis"), 0u);
  EXPECT_EQ(table.count("random"), 0u);
  EXPECT_EQ(table["Brazil"], 1);
  EXPECT_EQ(table["Spain"], 5);
  EXPECT_EQ(table["Chile"], defaults["Chile"]);
  EXPECT_EQ(table["Wales"], defaults["Wales"]);
  EXPECT_EQ(normalisedQualityTable(Json::array(), defaults), defaults);
}

TEST_F(AppQuality, SavedTableHoldsAllTeamsAndIsLoadedBack) {
  Json edited = defaultQualityTable(storage());
  edited["Brazil"] = 1;
  edited["Haiti"] = 5;
  edited["Atlantis"] = 3;
  edited.erase("Wales");
  ASSERT_TRUE(saveQualityTable(storage(), edited));
  // Read straight from the document, not through loadQualityTable, so a repair made on loading
  // cannot hide an incomplete table on disk.
  auto stored = storage().readDocument(kQualityDocument);
  ASSERT_TRUE(stored);
  expectComplete(*stored);
  EXPECT_EQ((*stored)["Brazil"], 1);
  EXPECT_EQ((*stored)["Haiti"], 5);
  EXPECT_EQ((*stored)["Wales"], defaultQualityTable(storage())["Wales"]);
  EXPECT_EQ(loadQualityTable(storage()), *stored);
}

TEST_F(AppQuality, DamagedStoredTableIsRepairedFromTheDefaults) {
  Json defaults = defaultQualityTable(storage());
  struct Case {
    const char* text;
    int brazil;
  };
  // Text that does not parse to an object loses everything, even the readable "Brazil": 2 in the
  // cut-off case. Inside an object a number out of range is clamped, so 0 becomes 1 and not the
  // default, while the string "2" gives way to the default.
  const Case cases[] = {
      {"", defaults["Brazil"].get<int>()},
      {"{\"Brazil\": 2, ", defaults["Brazil"].get<int>()},
      {"[1]", defaults["Brazil"].get<int>()},
      {R"({"Brazil": 2})", 2},
      {R"({"Brazil": 0})", 1},
      {R"({"Brazil": "2"})", defaults["Brazil"].get<int>()},
  };
  for (const auto& c : cases) {
    writeRaw(kQualityDocument, c.text);
    Json table = loadQualityTable(storage());
    expectComplete(table);
    EXPECT_EQ(table["Brazil"], c.brazil) << c.text;
    EXPECT_EQ(table["Spain"], defaults["Spain"]) << c.text;
  }
}

TEST_F(AppQuality, FailedSaveIsReported) {
  // Linux lets no process create folders under /proc, whatever its rights, so the save fails even
  // when the tests run as root. The resources are still readable, which is why loading gives the
  // defaults.
  Storage unwritable("/proc/korvalo-no-such-dir", KORVALO_TEST_RESOURCES);
  EXPECT_FALSE(saveQualityTable(unwritable, defaultQualityTable(unwritable)));
  EXPECT_EQ(loadQualityTable(unwritable), defaultQualityTable(unwritable));
}

}  // namespace
}  // namespace kv
