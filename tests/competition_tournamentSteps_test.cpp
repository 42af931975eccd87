// The tournament's steps over real documents: creation and giving up, rounds applied once,
// the count of a closed tournament across a kill, and damaged documents.
#include "competition/tournamentSteps.h"

#include "app/progress.h"
#include "app/quality.h"
#include "app/sessionVariables.h"
#include "app_fixture.h"
#include "competition/competitionMatch.h"
#include "platform/random.h"
#include "platform/session.h"

#include <filesystem>

namespace kv {
namespace {

// A simulated round leads to the player's match, in the mode the tournament was made with.
const TournamentNext kStandardMatch{TournamentStep::match, "4-a-side"};

class TournamentSteps : public test::DocumentsDir {
protected:
  void SetUp() override {
    DocumentsDir::SetUp();
    createProgressIfMissing(storage());
  }

  void create(const std::string& team = "Chile", const std::string& win = "1 minute") {
    storage().writeDocument(
        kNewTournamentDocument,
        {{"mode", "4-a-side"}, {"winCondition", win}, {"field", "neighborhood"}, {"ball", "old"}, {"team", team}});
    ASSERT_EQ(createTournament(storage(), random_), TournamentStep::groupsView);
  }
  TournamentRecord record() { return *readTournamentRecord(storage()); }
  void setPhase(const std::string& phase, bool isThere = true) {
    TournamentRecord r = record();
    r.phase = phaseFromText(phase);
    r.isThere = isThere;
    writeTournamentRecord(storage(), r);
  }
  // The record at a knockout phase or a final standing with the documents such a phase
  // has: a bracket, and the final stage's results for "END".
  void reachPhase(const std::string& phase, bool isThere = true) {
    setPhase(phase, isThere);
    if (isGroupPhase(*phaseFromText(phase))) return;
    auto groups = readGroups(storage());
    Bracket bracket = bracketFromGroups(*groups, readFrozenQualities(storage(), kTournamentQualityDocument));
    bracket.roundOf16[0][0] = record().team;  // wherever the draw put the others
    writeBracket(storage(), bracket);
    markRoundRead(storage(), kKnockoutRoundDocument);
    if (phase == "END") {
      const std::vector<MatchOutcome> finals = {{1, 0, false, bracket.roundOf16[0][0], bracket.roundOf16[0][1]},
                                                {2, 0, false, bracket.roundOf16[1][0], bracket.roundOf16[1][1]}};
      writeKnockoutRound(storage(), finals, true, true);
    }
  }
  int count(const char* what) { return progressCount(readProgress(storage()), "tournament", what); }
  // Plays a group round: simulates, ends the player's match with this score through the
  // match end (none: the match was quit), then applies.
  void groupRound(std::optional<std::pair<int, int>> played = std::nullopt) {
    ASSERT_EQ(simulateGroupRoundStep(storage(), session_, random_), kStandardMatch);
    if (played) {
      session_.set(var::homeGoals, played->first);
      session_.set(var::awayGoals, played->second);
      recordMatchEnd(storage(), session_);
    }
    ASSERT_EQ(applyGroupRoundStep(storage()), TournamentStep::groupsResultView);
  }

  Random random_{5};
  Session session_;
};

// A closed tournament counts as its stored phase says: an end screen's standing as shown,
// anything else (and a standing given up) as an elimination in its stage; a phase the
// record does not name as a knockout loss.
TEST_F(TournamentSteps, AClosedTournamentCountsByItsPhase) {
  struct Case {
    const char* phase;
    Closing closing;
    const char* counted;
  } cases[] = {
      {"WIN", Closing::confirmed, "wins"},
      {"runner-up", Closing::confirmed, "knockoutLosses"},
      {"third place", Closing::confirmed, "knockoutLosses"},
      {"fourth place", Closing::confirmed, "knockoutLosses"},
      {"WIN", Closing::givenUp, "knockoutLosses"},
      {"round1", Closing::confirmed, "groupLosses"},
      {"round2", Closing::givenUp, "groupLosses"},
      {"round3", Closing::confirmed, "groupLosses"},
      {"roundOf16", Closing::confirmed, "groupLosses"},
      {"quarterFinals", Closing::confirmed, "knockoutLosses"},
      {"semiFinals", Closing::givenUp, "knockoutLosses"},
      {"Final", Closing::confirmed, "knockoutLosses"},
      {"END", Closing::confirmed, "knockoutLosses"},
      {"something else", Closing::confirmed, "knockoutLosses"},
  };
  for (const Case& c : cases) {
    create();
    storage().writeDocument(kProgressDocument, emptyProgress());
    TournamentRecord r = record();
    r.phase = phaseFromText(c.phase);
    r.document["phase"] = c.phase;  // what a phase the record does not name keeps
    writeTournamentRecord(storage(), r);
    ASSERT_TRUE(closeAndCount(storage(), record(), c.closing)) << c.phase;
    EXPECT_EQ(count("total"), 1) << c.phase;
    EXPECT_EQ(count(c.counted), 1) << c.phase;
    // The record keeps its text, a phase it does not name included.
    EXPECT_EQ(storage().readDocument(kTournamentDocument)->value("phase", ""), c.phase);
  }
}

TEST_F(TournamentSteps, CreationStartsAtRoundOneWithTheStaleRoundMarkedRead) {
  storage().writeDocument(kGroupRoundDocument, {{"A", Json::array()}, {"hasBeenRead", false}});
  create("Wales");
  const TournamentRecord r = record();
  EXPECT_EQ(r.phase, TournamentPhase::round1);
  EXPECT_TRUE(r.isThere);
  EXPECT_EQ(r.team, "Wales");
  EXPECT_TRUE(roundRead(storage(), kGroupRoundDocument));
  auto groups = readGroups(storage());
  ASSERT_TRUE(groups);
  for (const auto& g : *groups)
    for (const TeamRecord& t : g) EXPECT_EQ(t, freshRecord(t.name));
  EXPECT_TRUE(readFixtures(storage(), *groups));
  EXPECT_TRUE(storage().documentExists(kTournamentQualityDocument));
  EXPECT_EQ(count("total"), 0);  // nothing was running
  EXPECT_TRUE(tournamentRunning(storage()));
  EXPECT_EQ(continueTournament(storage()), TournamentStep::groupsView);
}

// A running tournament given up by creating another counts once: a group-stage phase as a
// group loss, a knockout phase as a knockout loss, and so does a final standing the end
// screen never confirmed ("WIN" included): only that screen's "Continue" counts a standing.
// One whose record is closed is given up by nobody; one whose record says it is running is
// given up even when the hub could no longer continue it (its documents unusable).
TEST_F(TournamentSteps, GivingUpCountsTheRunningTournamentOnceByItsPhase) {
  struct Case {
    const char* phase;
    bool isThere;
    int wins, groupLosses, knockoutLosses;
  } cases[] = {
      {"round2", true, 0, 1, 0},      {"roundOf16", true, 0, 1, 0},
      {"semiFinals", true, 0, 0, 1},  {"END", true, 0, 0, 1},
      {"WIN", true, 0, 0, 1},         {"runner-up", true, 0, 0, 1},
      {"third place", true, 0, 0, 1}, {"quarterFinals", false, 0, 0, 0},
      {"Final", true, 0, 0, 1},  // no bracket: the hub cannot continue it, the record still runs
  };
  for (const Case& c : cases) {
    create();
    storage().writeDocument(kProgressDocument, emptyProgress());
    if (std::string(c.phase) == "Final") {
      setPhase(c.phase);
      std::filesystem::remove(dir() / kBracketDocument);
    } else
      reachPhase(c.phase, c.isThere);
    EXPECT_EQ(tournamentRunning(storage()), c.isThere && std::string(c.phase) != "Final") << c.phase;
    create();
    EXPECT_EQ(count("total"), c.wins + c.groupLosses + c.knockoutLosses) << c.phase;
    EXPECT_EQ(count("wins"), c.wins) << c.phase;
    EXPECT_EQ(count("groupLosses"), c.groupLosses) << c.phase;
    EXPECT_EQ(count("knockoutLosses"), c.knockoutLosses) << c.phase;
    EXPECT_EQ(record().phase, TournamentPhase::round1);
  }
}

// The close writes the record (with its mark) before the progress record. Whatever the
// instant of a kill, the next hub counts the tournament exactly once.
TEST_F(TournamentSteps, TheCountSurvivesAKillBetweenTheTwoWrites) {
  create();
  reachPhase("WIN");
  // Killed after the first write: the record is closed and marked, the progress not yet raised.
  TournamentRecord closed = record();
  closed.isThere = false;
  closed.countedFrom = count("total");
  writeTournamentRecord(storage(), closed);
  EXPECT_FALSE(tournamentRunning(storage()));
  settleTournamentCount(storage());
  settleTournamentCount(storage());
  EXPECT_EQ(count("total"), 1);
  EXPECT_EQ(count("wins"), 1);
  EXPECT_FALSE(record().countedFrom);

  // Killed after both writes, before the mark was cleared: nothing more.
  create();
  reachPhase("quarterFinals");
  closeTournament(storage());
  EXPECT_TRUE(record().countedFrom);
  settleTournamentCount(storage());
  closeTournament(storage());  // a second "Accept" after a restart
  EXPECT_EQ(count("total"), 2);
  EXPECT_EQ(count("knockoutLosses"), 1);
  // Creation after that does not count the closed tournament again.
  create();
  EXPECT_EQ(count("total"), 2);
}

// A give-up is marked as one in the closed record, so a kill between its two writes still
// counts an unconfirmed "WIN" as a knockout loss, never as a win.
TEST_F(TournamentSteps, AGivenUpStandingCutOffByAKillStaysAKnockoutLoss) {
  create();
  setPhase("WIN");
  TournamentRecord closed = record();
  closed.isThere = false;
  closed.countedFrom = count("total");
  closed.givenUp = true;
  writeTournamentRecord(storage(), closed);  // the first write of the give-up, then the kill
  EXPECT_FALSE(tournamentRunning(storage()));
  create();  // the next creation settles it first
  EXPECT_EQ(count("total"), 1);
  EXPECT_EQ(count("wins"), 0);
  EXPECT_EQ(count("knockoutLosses"), 1);
  EXPECT_TRUE(record().isThere);
  EXPECT_FALSE(record().givenUp);
  EXPECT_FALSE(storage().readDocument(kTournamentDocument)->contains("givenUp"));
}

TEST_F(TournamentSteps, AQuitMatchIsAppliedAsTheDefeatPlaceholderOnContinue) {
  create("Chile");
  ASSERT_EQ(simulateGroupRoundStep(storage(), session_, random_), kStandardMatch);
  EXPECT_EQ(session_.get(var::gameCondition), "tournament group");
  EXPECT_EQ(record().phase, TournamentPhase::round2);
  // The match was quit: the continuation applies the round with the 0-5.
  EXPECT_EQ(continueTournament(storage()), TournamentStep::groupsResult);
  EXPECT_EQ(applyGroupRoundStep(storage()), TournamentStep::groupsResultView);
  auto groups = readGroups(storage());
  const auto& group = (*groups)[size_t(groupOf(*groups, "Chile"))];
  auto chile = std::find_if(group.begin(), group.end(), [](const TeamRecord& r) { return r.name == "Chile"; });
  EXPECT_EQ(*chile, (TeamRecord{"Chile", 0, 0, 1, 0, 5, 0}));
  EXPECT_EQ(continueTournament(storage()), TournamentStep::groupsView);
}

// The standings are written before the round is marked read; a kill between the two must
// not add the round twice.
TEST_F(TournamentSteps, ARoundIsAppliedOnceEvenWhenTheMarkWasLost) {
  create();
  groupRound();
  const Groups once = *readGroups(storage());
  Json round = *storage().readDocument(kGroupRoundDocument);
  round["hasBeenRead"] = false;
  storage().writeDocument(kGroupRoundDocument, round);
  EXPECT_EQ(applyGroupRoundStep(storage()), TournamentStep::groupsResultView);
  EXPECT_EQ(*readGroups(storage()), once);
  EXPECT_TRUE(roundRead(storage(), kGroupRoundDocument));
}

// The simulation writes the round, then the phase. A kill between the two leaves a round
// the phase never moved past: the continuation simulates it again, nothing applied twice.
TEST_F(TournamentSteps, ARoundWhoseSimulationAKillCutOffIsSimulatedAgain) {
  create("Chile", "2 goals");
  ASSERT_EQ(simulateGroupRoundStep(storage(), session_, random_), kStandardMatch);
  setPhase("round1");  // the record's write never happened
  EXPECT_TRUE(tournamentRunning(storage()));
  EXPECT_EQ(continueTournament(storage()), TournamentStep::groupsView);
  groupRound(std::pair{2, 0});
  ASSERT_EQ(simulateGroupRoundStep(storage(), session_, random_), kStandardMatch);
  setPhase("round2");
  EXPECT_TRUE(tournamentRunning(storage()));
  EXPECT_EQ(applyGroupRoundStep(storage()), TournamentStep::hub);  // never applied as if played
  EXPECT_EQ(continueTournament(storage()), TournamentStep::groupsView);
  EXPECT_TRUE(roundRead(storage(), kGroupRoundDocument));
  auto groups = readGroups(storage());
  for (const auto& g : *groups)
    for (const TeamRecord& t : g) EXPECT_EQ(t.victories + t.draws + t.losses, 1);  // round 2 not applied
  groupRound(std::pair{2, 0});
  groupRound(std::pair{2, 0});
  ASSERT_EQ(leaveGroupStage(storage()), TournamentStep::knockout);
  ASSERT_EQ(simulateKnockoutStep(storage(), session_, random_), kStandardMatch);
  session_.set(var::homeGoals, 2);
  session_.set(var::awayGoals, 0);
  recordMatchEnd(storage(), session_);
  ASSERT_EQ(applyKnockoutStep(storage()), TournamentStep::knockoutResultView);
  ASSERT_EQ(simulateKnockoutStep(storage(), session_, random_), kStandardMatch);
  setPhase("quarterFinals");  // the quarter-finals simulated, the phase not moved on
  EXPECT_TRUE(tournamentRunning(storage()));
  EXPECT_EQ(continueTournament(storage()), TournamentStep::knockout);
  EXPECT_TRUE(roundRead(storage(), kKnockoutRoundDocument));
  auto bracket = readBracket(storage());
  for (const auto& qf : bracket->quarterFinals) EXPECT_EQ(qf.size(), 2u);  // filled once, as before
  EXPECT_TRUE(bracket->semiFinals[0].empty());
}

TEST_F(TournamentSteps, AWholeTournamentSimulatedToItsStanding) {
  create("Chile", "2 goals");
  for (int r = 0; r < 3; ++r) groupRound(std::pair{2, 0});  // three wins: through
  EXPECT_EQ(record().phase, TournamentPhase::roundOf16);
  auto groups = readGroups(storage());
  for (const TeamRecord& t : (*groups)[size_t(groupOf(*groups, "Chile"))])
    if (t.name == "Chile") {
      EXPECT_EQ(t, (TeamRecord{"Chile", 3, 0, 0, 6, 0, 9}));
    }
  ASSERT_EQ(leaveGroupStage(storage()), TournamentStep::knockout);
  EXPECT_TRUE(roundRead(storage(), kKnockoutRoundDocument));
  // The player loses every knockout match by the placeholder.
  ASSERT_EQ(simulateKnockoutStep(storage(), session_, random_), kStandardMatch);
  EXPECT_EQ(session_.get(var::gameCondition), "tournament knockout");
  const Json stored = *storage().readDocument(kKnockoutRoundDocument);
  EXPECT_EQ(stored.size(), 9u);       // "1".."8" and hasBeenRead
  EXPECT_EQ(stored["1"].size(), 4u);  // goal target: no golden-goal flag
  EXPECT_EQ(applyKnockoutStep(storage()), TournamentStep::knockoutResultView);
  EXPECT_EQ(applyKnockoutStep(storage()), TournamentStep::knockoutResultView);  // read: no second fill
  auto bracket = readBracket(storage());
  ASSERT_TRUE(bracket);
  for (const auto& qf : bracket->quarterFinals) EXPECT_EQ(qf.size(), 2u);
  EXPECT_TRUE(bracket->semiFinals[0].empty());
  EXPECT_FALSE(stillIn(*bracket, TournamentPhase::quarterFinals, "Chile"));
  EXPECT_EQ(confirmKnockoutResults(storage()), TournamentStep::knockout);
  closeTournament(storage());
  EXPECT_EQ(count("knockoutLosses"), 1);
  EXPECT_EQ(count("total"), 1);
}

TEST_F(TournamentSteps, ATeamOutOfItsGroupGetsNoBracketAndCountsAGroupLoss) {
  create("Chile");
  for (int r = 0; r < 3; ++r) groupRound();  // three matches quit: three 0-5 defeats
  EXPECT_EQ(leaveGroupStage(storage()), TournamentStep::notQualified);
  EXPECT_FALSE(exists(kBracketDocument));
  closeTournament(storage());
  EXPECT_EQ(count("groupLosses"), 1);
  EXPECT_EQ(count("total"), 1);
  EXPECT_FALSE(record().isThere);
  EXPECT_EQ(continueTournament(storage()), TournamentStep::hub);
}

// Damaged documents of a running tournament: the hub sees no tournament, no step writes,
// and no damaged name reaches anything.
TEST_F(TournamentSteps, DamagedDocumentsMakeNoRunningTournament) {
  struct Case {
    const char* document;
    const char* text;
  } cases[] = {
      {kTournamentDocument, "{\"isThere\": true, \"phase\": \"round1\", \"team\": \"../../x\"}"},
      {kTournamentDocument, "[1, 2"},
      {kGroupsDocument, "{}"},
      {kGroupsDocument, "{\"A\": [{\"name\": \"Narnia\"}]}"},
      {kFixturesDocument, "{\"A\": {\"match1\": [[\"Narnia\", \"Chile\"]]}}"},
      {kGroupRoundDocument, "{\"hasBeenRead\": false, \"A\": [[1, 2, \"Narnia\", \"Chile\"]]}"},
  };
  for (const Case& c : cases) {
    create();
    if (std::string(c.document) == kGroupRoundDocument) groupRound();
    writeRaw(c.document, c.text);
    const std::string before = readRaw(kGroupsDocument);
    EXPECT_FALSE(tournamentRunning(storage())) << c.document << " " << c.text;
    EXPECT_EQ(continueTournament(storage()), TournamentStep::hub);
    EXPECT_EQ(simulateGroupRoundStep(storage(), session_, random_), TournamentStep::hub);
    EXPECT_EQ(readRaw(kGroupsDocument), before);
  }
  // A knockout phase without a readable bracket.
  create();
  setPhase("quarterFinals");
  writeRaw(kBracketDocument, "{\"roundOf16\": []}");
  EXPECT_FALSE(tournamentRunning(storage()));
  EXPECT_EQ(simulateKnockoutStep(storage(), session_, random_), TournamentStep::hub);
}

// A new tournament gives up the one whose record says it is running, by that record alone:
// damaged documents beside it (or a damaged member of the record itself) still count it as
// given up at its phase; a record that cannot be read, or says it is not running, counts
// nothing.
TEST_F(TournamentSteps, CreationGivesUpWhatTheRecordSaysIsRunningWhateverLiesBesideIt) {
  struct Case {
    const char* document;
    const char* text;
    const char* losses;  // the count it adds, none when nullptr
  } cases[] = {
      {kGroupsDocument, "{}", "groupLosses"},
      {kFixturesDocument, "{\"A\": {\"match1\": [[\"Narnia\", \"Chile\"]]}}", "groupLosses"},
      {kBracketDocument, "{\"roundOf16\": []}", "knockoutLosses"},
      {kTournamentDocument, "{\"isThere\": true, \"phase\": \"round2\", \"team\": \"../../x\"}", "groupLosses"},
      {kTournamentDocument, "{\"isThere\": true, \"phase\": \"semiFinals\", \"mode\": 7}", "knockoutLosses"},
      {kTournamentDocument, "{\"isThere\": false, \"phase\": \"round2\"}", nullptr},
      {kTournamentDocument, "[1, 2", nullptr},
  };
  for (const Case& c : cases) {
    create();
    if (std::string(c.document) == kBracketDocument) setPhase("quarterFinals");
    writeRaw(c.document, c.text);
    ASSERT_FALSE(tournamentRunning(storage())) << c.text;
    const int total = count("total"), group = count("groupLosses"), knockout = count("knockoutLosses");
    create("Peru");
    const int added = c.losses ? 1 : 0;
    EXPECT_EQ(count("total"), total + added) << c.text;
    EXPECT_EQ(count("groupLosses"), group + (c.losses && std::string(c.losses) == "groupLosses")) << c.text;
    EXPECT_EQ(count("knockoutLosses"), knockout + (c.losses && std::string(c.losses) == "knockoutLosses")) << c.text;
    EXPECT_TRUE(tournamentRunning(storage())) << c.text;
    EXPECT_EQ(record().team, "Peru");
  }
}

TEST_F(TournamentSteps, CreationChecksTheWizardsChoicesAndSurvivesAShortQualityTable) {
  storage().writeDocument(kNewTournamentDocument,
                          {{"mode", "chess"}, {"winCondition", 3}, {"field", "../../moon"}, {"team", "random"}});
  writeRaw("difficult.json", "{\"Chile\": 5, \"Peru\": \"x\"}");
  ASSERT_EQ(createTournament(storage(), random_), TournamentStep::groupsView);
  const TournamentRecord r = record();
  EXPECT_EQ(r.mode, "4-a-side");
  EXPECT_EQ(r.winCondition, "1 minute");
  EXPECT_EQ(r.field, "neighborhood");
  EXPECT_EQ(r.ball, "old");
  EXPECT_TRUE(isTeam(r.team));
  EXPECT_TRUE(tournamentRunning(storage()));
}

}  // namespace
}  // namespace kv
