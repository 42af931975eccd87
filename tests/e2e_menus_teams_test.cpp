// Quick-play team selection and the scrolling lists, headless through the real binary.
#include "app/catalogue.h"
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <set>

namespace kv {
namespace {

constexpr const char* kButton = "Audio/button.mp3";
constexpr const char* kSelection = "Audio/selection.mp3";

std::string var(const test::RunResult& r, const std::string& name, size_t nth = 0) {
  auto found = r.lines("var " + name + " ");
  return nth < found.size() ? found[nth].substr(5 + name.size()) : "";
}

TEST(MenusTeams, SidesNeverHoldTheSameTeamAndPlayNeedsBoth) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "goto chooseTeams\n"
                           "print texts\nmark none\n"
                           "tap-text \"Play\"\n"  // neither side chosen
                           "print texts\nmark one\n"
                           "tap-text \"Argentina\"\n"
                           "tap-text \"Play\"\n"  // only the player's side
                           "print texts\nframes 120\nmark later\nprint texts\nmark rest\n"
                           "tap-text \"Argentina\" 2\n"  // taken by the other side: refused
                           "tap-text \"Play\"\n"
                           "tap 90 420\n"  // between two rows
                           "print scene\nprint var homeTeam\n"
                           "tap-text \"random\" 2\n"
                           "tap-text \"Play\"\n"
                           "print scene\nprint var homeTeam\nprint var awayTeam\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("scene "), (std::vector<std::string>{"scene chooseTeams", "scene matchesHandler.standardMatch"}));
  EXPECT_EQ(var(r, "homeTeam"), "absent");
  EXPECT_EQ(var(r, "homeTeam", 1), "\"Argentina\"");
  std::string away = var(r, "awayTeam");
  EXPECT_NE(away, "\"Argentina\"");
  EXPECT_NE(away, "\"random\"");
  EXPECT_EQ(r.plays(kButton).size(), 4u);
  EXPECT_EQ(r.plays(kSelection).size(), 2u);  // "Argentina" once, "random" once
  // "Play" with a team missing does nothing but the button sound: no hint, nothing stored.
  auto shows = [](const test::RunResult& part, const std::string& text) {
    for (const auto& block : part.textBlocks())
      for (const auto& t : block)
        if (t.text == text) return true;
    return false;
  };
  const auto blocks = r.textBlocks();
  ASSERT_FALSE(blocks.empty());
  for (const auto& t : blocks.front()) EXPECT_EQ(t.text.find("first"), std::string::npos) << t.text;
  for (const char* part : {"none", "one", "later"})
    for (const auto& block : r.section(part).textBlocks())
      for (const auto& t : block) EXPECT_EQ(t.text.find("first"), std::string::npos) << part << ": " << t.text;
  EXPECT_FALSE(shows(r.section("none"), "Choose your team first"));
  EXPECT_EQ(r.section("none").plays(kButton).size(), 1u);
  EXPECT_TRUE(r.section("none").events("write").empty());
  EXPECT_FALSE(shows(r.section("one"), "Choose the AI's team first"));
  EXPECT_FALSE(shows(r.section("later"), "Choose the AI's team first"));  // gone after a moment
  EXPECT_TRUE(r.section("one").events("write").empty());
}

// "random" may stand on both sides; every "Play" draws again and the two teams differ.
TEST(MenusTeams, RandomIsDrawnAnewOnEveryPlayAndNeverMeetsTheOtherSide) {
  std::string round =
      "tap-text \"Play\"\n"
      "print var homeTeam\nprint var awayTeam\n"
      "wait 500\nkey escape\nframes 1\ntap-text \"Quit match\"\nframes 1\n"
      "tap-text \"Play\"\ntap-text \"Quick play\"\n";
  test::TempDir docs;
  auto r = test::runScript(docs, "goto chooseTeams\ntap-text \"random\"\ntap-text \"random\" 2\n" + round + round +
                                     "tap-text \"Algeria\" 2\n" + round + round);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(r.lines("var homeTeam ").size(), 4u);
  std::set<std::string> pairs;
  for (size_t i = 0; i < 4; ++i) {
    std::string home = var(r, "homeTeam", i), away = var(r, "awayTeam", i);
    EXPECT_NE(home, away);
    EXPECT_NE(home, "\"random\"");
    EXPECT_NE(away, "\"random\"");
    if (i >= 2) {
      EXPECT_EQ(away, "\"Algeria\"");
      EXPECT_NE(home, "\"Algeria\"");
    }
    pairs.insert(home + away);
  }
  EXPECT_EQ(pairs.size(), 4u);
}

TEST(MenusTeams, TheModeChoosesTheMatchScene) {
  struct Case {
    const char* mode;
    const char* scene;
  } cases[] = {
      {"4-a-side", "matchesHandler.standardMatch"},
      {"2 vs 2", "matchesHandler.2vs2Match"},
      {"halfline", "matchesHandler.halflineMatch"},
      {"five-a-side", "matchesHandler.halflineMatch"},
  };
  // Each match is left through the pause overlay, which leads to the main menu.
  std::string script = "goto chooseTeams\ntap-text \"Algeria\"\ntap-text \"Angola\" 2\n";
  for (const Case& c : cases)
    script += std::string("mark ") + c.mode + "\nset mode \"" + c.mode +
              "\"\ngoto chooseTeams\ntap-text \"Play\"\nprint scene\n"
              "wait 500\nkey escape\nframes 1\ntap-text \"Quit match\"\nframes 1\n";
  test::TempDir docs;
  auto run = test::runScript(docs, script);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (const Case& c : cases)
    EXPECT_EQ(run.section(c.mode).lines("scene "), std::vector<std::string>{std::string("scene ") + c.scene}) << c.mode;
}

// A row is hit less than 65 units from its flag's centre or strictly inside its name.
// Row n has its centre 100 + (n + 0.5) * 200 units below the header: "Algeria" is row 1
// and "Angola" row 2.
TEST(MenusTeams, RowHitRules) {
  constexpr int kAlgeriaY = 120 + 100 + 300, kAngolaY = kAlgeriaY + 200;
  constexpr int kLeftFlagX = 90, kRightFlagX = 1080 - 90;
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {
      {kLeftFlagX + 64, kAlgeriaY, true},        // just inside the flag's reach
      {kLeftFlagX, kAlgeriaY + 66, false},       // just beyond it, below the name
      {kLeftFlagX + 46, kAlgeriaY + 46, false},  // a flag corner: 65.05 from the centre
      {215, kAlgeriaY, true},                    // on the name
      {215, kAlgeriaY + 40, false},              // under the name
      {kRightFlagX - 64, kAngolaY, true},        // the computer's list is mirrored
      {800, kAngolaY, true},                     // on the right-hand name
  };
  std::string script = "goto chooseTeams\n";
  for (size_t i = 0; i < std::size(cases); ++i)
    script += "mark " + std::to_string(i) + "\ntap " + std::to_string(cases[i].x) + " " + std::to_string(cases[i].y) +
              "\nframes 1\n";
  test::TempDir docs;
  auto run = test::runScript(docs, script);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(run.section(std::to_string(i)).plays(kSelection).size(), cases[i].hit ? 1u : 0u)
        << cases[i].x << " " << cases[i].y;
}

// Where the player's list stands: its offset from the first team name it shows (row n has
// its centre 100 + (n + 0.5) * 200 below the header, row 0 being "random").
int leftListOffset(const std::vector<test::ShownText>& texts) {
  for (const auto& t : texts) {
    if (t.x >= 540) continue;
    for (size_t team = 0; team < kTeams.size(); ++team)
      if (t.text == displayName(kTeams[team])) return 320 + 200 * static_cast<int>(team + 1) - t.y;
  }
  return -1;
}

const test::ShownText* find(const std::vector<test::ShownText>& texts, const std::string& text) {
  for (const auto& t : texts)
    if (t.text == text) return &t;
  return nullptr;
}

// Dragged lists go on moving after the finger lifts, slow down and stop; they never pass
// their margins, however hard they are flung or wheeled.
TEST(MenusScroll, TeamListsDragWithMomentumAndStopAtTheirMargins) {
  std::string fling =
      "touch began 270 1500\nframes 1\ntouch moved 270 1400\nframes 1\ntouch moved 270 1250\nframes 1\n"
      "touch moved 270 1100\nframes 1\ntouch ended 270 1100\n";
  std::string show = "print scene\nprint texts\n";
  test::TempDir docs;
  auto r = test::runScript(docs, "goto chooseTeams\n" + fling + show + "frames 6\n" + show + "frames 300\n" + show +
                                     "frames 30\n" + show + "wheel 270 1000 -200\nframes 1\n" + show +  // to "Wales"
                                     fling + "frames 60\n" + show +  // flung at the end: stays there
                                     "wheel 270 1000 200\nframes 1\n" + show +
                                     "touch began 270 400\nframes 1\ntouch moved 270 700\nframes 1\n"
                                     "touch moved 270 1000\nframes 1\ntouch ended 270 1000\nframes 60\n" +
                                     show);  // flung past the top
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto blocks = r.textBlocks();
  ASSERT_EQ(blocks.size(), 8u);
  int released = leftListOffset(blocks[0]), coasting = leftListOffset(blocks[1]);
  int settled = leftListOffset(blocks[2]), later = leftListOffset(blocks[3]);
  EXPECT_EQ(released, 400);  // as far as the finger went
  EXPECT_GT(coasting, released);
  EXPECT_GT(settled, coasting);
  EXPECT_EQ(later, settled);
  // The other list never moved.
  ASSERT_NE(find(blocks[3], "random"), nullptr);
  EXPECT_EQ(find(blocks[3], "random")->x, 828);
  EXPECT_EQ(find(blocks[3], "random")->y, 320);

  // The last row stands 100 units above the list's end, which is the screen's bottom.
  for (size_t b : {4, 5}) {
    const test::ShownText* wales = find(blocks[b], "Wales");
    ASSERT_NE(wales, nullptr) << b;
    EXPECT_EQ(wales->y, 1920 - 100 - 100);
  }
  EXPECT_EQ(leftListOffset(blocks[6]), 0);
  EXPECT_EQ(leftListOffset(blocks[7]), 0);
}

TEST(MenusScroll, TheWheelScrollsEveryList) {
  test::TempDir docs;
  nlohmann::json open = {{"star4", {{"total", 50}, {"wins", 50}, {"draws", 0}, {"losses", 0}}},
                         {"star6", {{"total", 30}, {"wins", 30}, {"draws", 0}, {"losses", 0}}},
                         {"tournament", {{"total", 5}, {"wins", 5}, {"groupLosses", 0}, {"knockoutLosses", 0}}},
                         {"league", {{"wins", 1}, {"promotions", 1}, {"relegations", 0}, {"losses", 1}}}};
  docs.write("progress.json", open.dump());
  std::string show = "print scene\nprint texts\n";
  auto r = test::runScript(docs, "goto settings.setTeamsQuality\nwheel 540 1000 -200\nframes 1\n" + show +
                                     "goto settings.chooseVenue\nwheel 540 1000 -30\nframes 1\n" + show +
                                     "wheel 540 1000 30\nframes 1\n" + show +
                                     "goto settings.chooseBall\nwheel 540 1000 -30\nframes 1\n" + show);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto blocks = r.textBlocks();
  ASSERT_EQ(blocks.size(), 4u);
  struct Case {
    size_t block;
    const char* text;
    int x, y;
  } cases[] = {
      {0, "Wales", -1, 1920 - 100 - 100},      // the quality editor's last row
      {1, "chequer venue", 1080 - 200, 1220},  // the strip's last entry, its label 200 below
      {2, "random venue", 200, 1220},
      {3, "world cup ball", 1080 - 100 - 200, 1220},
  };
  for (const Case& c : cases) {
    const test::ShownText* t = find(blocks[c.block], c.text);
    ASSERT_NE(t, nullptr) << c.text;
    if (c.x >= 0) {
      EXPECT_EQ(t->x, c.x) << c.text;
    }
    EXPECT_EQ(t->y, c.y) << c.text;
  }
}

}  // namespace
}  // namespace kv
