// The settings hub and its pickers, headless through the real binary: what "Accept" stores,
// which entries each progress record unlocks, and the notices of the locked ones.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace kv {
namespace {

using nlohmann::json;

constexpr const char* kButton = "Audio/button.mp3";
constexpr const char* kSelection = "Audio/selection.mp3";

json settingsDoc(const std::string& field, const std::string& ball, const std::string& win, const std::string& mode) {
  return {{"field", field}, {"ball", ball}, {"winCondition", win}, {"mode", mode}};
}

json bucket(int wins, int draws, int losses) {
  return {{"total", wins + draws + losses}, {"wins", wins}, {"draws", draws}, {"losses", losses}};
}

TEST(MenusPickers, AcceptWritesAllFourSettingsThatOutliveTheRun) {
  struct Case {
    const char* name;
    const char* stored;  // "chosenVariables.json" before the run, or ""
    const char* choose;  // from the hub
    json expected;
  } cases[] = {
      {"mode", "", "tap-text \"Choose mode\"\ntap-text \"halfline\"\ntap-text \"Accept\"\n",
       settingsDoc("neighborhood", "old", "1 minute", "halfline")},
      // Accepting without a change stores the option that was on: the current value.
      {"mode unchanged", "", "tap-text \"Choose mode\"\ntap-text \"Accept\"\n",
       settingsDoc("neighborhood", "old", "1 minute", "4-a-side")},
      {"win condition", R"({"field":"random","ball":"old","winCondition":"3 goals","mode":"2 vs 2"})",
       "tap-text \"Win Condition\"\ntap-text \"5 goals\"\ntap-text \"Accept\"\n",
       settingsDoc("random", "old", "5 goals", "2 vs 2")},
      {"win condition unchanged", R"({"field":"random","ball":"old","winCondition":"3 goals","mode":"2 vs 2"})",
       "tap-text \"Win Condition\"\ntap-text \"Accept\"\n", settingsDoc("random", "old", "3 goals", "2 vs 2")},
      {"venue", "", "tap-text \"Choose Venue\"\ntap-text \"basketball venue\"\ntap-text \"Accept\"\n",
       settingsDoc("basketball", "old", "1 minute", "4-a-side")},
      {"random ball", R"({"field":"basketball","ball":"old","winCondition":"2 goals","mode":"halfline"})",
       "tap-text \"Choose Ball\"\ntap-text \"random ball\"\ntap-text \"Accept\"\n",
       settingsDoc("basketball", "random", "2 goals", "halfline")},
  };
  for (const Case& c : cases) {
    test::TempDir docs;
    // Ten matches played open the basketball venue.
    docs.write("progress.json", json{{"star2", bucket(0, 0, 10)}}.dump());
    if (*c.stored) docs.write("chosenVariables.json", c.stored);
    // After "Accept" the hub is back and answers again.
    auto r = test::runScript(docs, std::string("goto settings\n") + c.choose +
                                       "print scene\ntap-text \"Choose mode\"\nframes 1\nprint scene\n");
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.out;
    EXPECT_EQ(r.lines("scene "), (std::vector<std::string>{"scene settings", "scene settings"})) << c.name;
    EXPECT_EQ(r.lines("overlay "), std::vector<std::string>{"overlay settings.chooseMode"}) << c.name;
    EXPECT_EQ(json::parse(docs.read("chosenVariables.json")), c.expected) << c.name;
    EXPECT_EQ(r.plays(kButton).size(), 3u) << c.name;  // the hub's button, "Accept", the hub again

    auto again = test::runScript(docs, "print var field\nprint var ball\nprint var winCondition\nprint var mode\n");
    const json& e = c.expected;
    EXPECT_EQ(again.lines("var "), (std::vector<std::string>{
                                       "var field " + e["field"].dump(), "var ball " + e["ball"].dump(),
                                       "var winCondition " + e["winCondition"].dump(), "var mode " + e["mode"].dump()}))
        << c.name;
  }
}

// Which entries a record opens, read from the labels the strips show (a locked entry hides
// its label) and from what "Set teams quality" leads to.
struct Locks {
  std::string venues;  // "1" per available entry, in picker order, "random" first
  std::string balls;
  bool editor;
};

const std::vector<std::string> kVenueLabels = {"random venue", "neighborhood venue", "basketball venue",
                                               "beach venue",  "striped venue",      "hockey venue",
                                               "tennis venue", "chequer venue"};
const std::vector<std::string> kBallLabels = {
    "random ball",     "old ball",    "basketball ball",        "volleyball ball", "leather ball",
    "ice hockey puck", "tennis ball", "club championship ball", "golf ball",       "world cup ball"};

// Walks a strip 400 units at a time, printing what it shows at each stop.
std::string walkStrip(const std::string& scene, int stops) {
  std::string s = "goto " + scene + "\n";
  for (int i = 0; i < stops; ++i) s += "print scene\nprint texts\nwheel 540 1000 -3.3333333\nframes 1\n";
  return s + "print scene\nprint texts\nwheel 540 1000 100\nframes 1\n";
}

Locks readLocks(const test::TempDir& docs) {
  auto r = test::runScript(docs, walkStrip("settings.chooseVenue", 6) + walkStrip("settings.chooseBall", 8) +
                                     "goto settings\ntap-text \"Set teams quality\"\nframes 1\nprint scene\n");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::set<std::string> shown;
  for (auto& block : r.textBlocks())
    for (auto& t : block) shown.insert(t.text);
  Locks locks;
  for (auto& label : kVenueLabels) locks.venues += shown.count(label) ? '1' : '0';
  for (auto& label : kBallLabels) locks.balls += shown.count(label) ? '1' : '0';
  auto scenes = r.lines("scene ");
  locks.editor = !scenes.empty() && scenes.back() == "scene settings.setTeamsQuality";
  if (!locks.editor) {
    EXPECT_EQ(r.lines("overlay "), std::vector<std::string>{"overlay unlockable.win6star"});
  }
  return locks;
}

TEST(MenusPickers, LocksFollowTheRecordAtEveryThreshold) {
  struct Case {
    const char* name;
    json record;  // missing members count as zero
    Locks expected;
  } cases[] = {
      {"fresh", json::object(), {"11000000", "1100000000", false}},
      {"9 played, 4 won, 4 group stages passed",
       {{"star1", bucket(4, 0, 5)},
        {"tournament", {{"total", 4}, {"wins", 0}, {"groupLosses", 0}, {"knockoutLosses", 4}}}},
       {"11000000", "1100000000", false}},
      {"10 played, 5 won, 5 group stages passed",
       {{"star1", bucket(5, 0, 5)},
        {"tournament", {{"total", 6}, {"wins", 0}, {"groupLosses", 1}, {"knockoutLosses", 5}}}},
       {"11101000", "1110100000", false}},
      {"39 played, 19 won", {{"star4", bucket(19, 0, 20)}}, {"11100000", "1110000000", false}},
      {"40 played, 20 won", {{"star4", bucket(20, 0, 20)}}, {"11110000", "1111000000", false}},
      {"49 won against 4 stars", {{"star4", bucket(49, 0, 0)}}, {"11110000", "1111000000", false}},
      {"50 won against 4 stars up",
       {{"star4", bucket(49, 0, 0)}, {"star5", bucket(1, 0, 0)}},
       {"11110010", "1111000000", false}},
      {"29 won against 5 stars", {{"star5", bucket(29, 0, 0)}}, {"11110000", "1110000000", false}},
      {"30 won against 5 stars up, one of them a 6-star final",
       {{"star5", bucket(29, 0, 0)}, {"star6", bucket(1, 0, 0)}},
       {"11110000", "1110001010", true}},
      {"a lost 6-star final", {{"star6", bucket(0, 0, 1)}}, {"11000000", "1100000010", false}},
      {"a won tournament and league",
       {{"tournament", {{"total", 1}, {"wins", 1}, {"groupLosses", 0}, {"knockoutLosses", 0}}},
        {"league", {{"wins", 1}, {"promotions", 1}, {"relegations", 0}, {"losses", 1}}}},
       {"11000101", "1100010101", false}},
  };
  for (const Case& c : cases) {
    test::TempDir docs;
    docs.write("progress.json", c.record.dump());
    Locks got = readLocks(docs);
    EXPECT_EQ(got.venues, c.expected.venues) << c.name;
    EXPECT_EQ(got.balls, c.expected.balls) << c.name;
    EXPECT_EQ(got.editor, c.expected.editor) << c.name;
  }
}

// On a fresh record every locked image shows its own notice; the hidden label's place and a
// ball's corner hit nothing; accepting a notice leaves the picker as it was.
TEST(MenusPickers, LockedEntriesShowTheirNotices) {
  struct Strip {
    const char* scene;
    float first;                       // centre of entry 0 in the strip
    float maxOffset;                   // the strip's length less the screen's width
    std::vector<std::string> notices;  // of entries 2 and up
    int cornerDx, cornerDy;            // a corner of the image, from its centre
    bool cornerHits;
  } strips[] = {
      {"settings.chooseVenue",
       200,
       8 * 400 - 1080,
       {"unlockable.play10", "unlockable.win20", "unlockable.pass5groups", "unlockable.getAPromotion",
        "unlockable.win50good", "unlockable.winATournament"},
       70,
       120,
       true},
      {"settings.chooseBall",
       300,
       100 + 10 * 400 + 100 - 1080,
       {"unlockable.win5", "unlockable.play40", "unlockable.pass5groups", "unlockable.loseLeague",
        "unlockable.win30veryGood", "unlockable.winALeague", "unlockable.play6star", "unlockable.winATournament"},
       90,
       -90,
       false},  // 127 from the ball's centre, though inside its square
  };
  for (const Strip& s : strips) {
    test::TempDir docs;
    std::string script = std::string("goto ") + s.scene + "\n";
    std::vector<std::string> expected;
    float offset = 0;
    for (size_t i = 0; i < s.notices.size(); ++i) {
      float centre = s.first + 400 * static_cast<float>(i + 2);
      float target = std::clamp(centre - 540, 0.0f, s.maxOffset);
      script += "wheel 540 1000 " + std::to_string((offset - target) / 120) + "\nframes 1\n";
      offset = target;
      int x = static_cast<int>(centre - offset);
      std::string hit = "tap " + std::to_string(x) + " 1020\nframes 1\nprint scene\ntap-text \"Accept\"\n";
      script += hit;
      expected.push_back("overlay " + s.notices[i]);
      if (i == 0) {  // the same notice each time it is tapped
        script += hit + hit;
        expected.insert(expected.end(), 2, expected.back());
      }
      script += "tap " + std::to_string(x) + " 1220\nframes 1\nprint scene\n";  // the hidden label's place
      script += "tap " + std::to_string(x + s.cornerDx) + " " + std::to_string(1020 + s.cornerDy) +
                "\nframes 1\nprint scene\n";
      if (s.cornerHits) {
        script += "tap-text \"Accept\"\n";
        expected.push_back("overlay " + s.notices[i]);
      }
    }
    auto r = test::runScript(docs, script + "tap-text \"Accept\"\nframes 1\nprint scene\n");
    ASSERT_EQ(r.exitCode, 0) << s.scene << "\n" << r.out;
    EXPECT_EQ(r.lines("overlay "), expected) << s.scene;
    EXPECT_EQ(r.lines("scene ").back(), "scene settings") << s.scene;
    EXPECT_TRUE(r.plays(kSelection).empty()) << s.scene;
    // Nothing was chosen, so the stored choice is the one the picker started on.
    auto stored = json::parse(docs.read("chosenVariables.json"));
    EXPECT_EQ(stored, settingsDoc("neighborhood", "old", "1 minute", "4-a-side")) << s.scene;
  }
}

// A count reached while the picker is kept shows on its next showing, with no other step.
TEST(MenusPickers, TheTenthMatchOpensTheBasketballVenueOnTheNextShowing) {
  test::TempDir docs;
  docs.write("progress.json", json{{"star2", bucket(0, 0, 9)}}.dump());
  auto r = test::runScript(docs, "goto settings.chooseVenue\nprint scene\nprint texts\n" +
                                     test::quitAMatch("Brazil", "Chile") +
                                     "goto settings.chooseVenue\nprint scene\nprint texts\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto blocks = r.textBlocks();
  ASSERT_EQ(blocks.size(), 2u);
  auto shows = [](const std::vector<test::ShownText>& texts, const std::string& text) {
    return std::any_of(texts.begin(), texts.end(), [&](auto& t) { return t.text == text; });
  };
  EXPECT_FALSE(shows(blocks[0], "basketball venue"));
  EXPECT_TRUE(shows(blocks[1], "basketball venue"));
}

// A finger on an option's text, beside its switch, chooses that option as well.
TEST(MenusPickers, TheOptionTextChoosesItsSwitch) {
  test::TempDir docs;
  auto look = test::runScript(docs, "goto settings\ntap-text \"Choose mode\"\nprint texts\n");
  ASSERT_EQ(look.exitCode, 0) << look.out;
  std::optional<test::ShownText> halfline;
  const auto blocks = look.textBlocks();
  ASSERT_FALSE(blocks.empty());
  for (const auto& t : blocks[0])
    if (t.text == "halfline") halfline = t;
  ASSERT_TRUE(halfline);

  auto r = test::runScript(docs, "goto settings\ntap-text \"Choose mode\"\ntap " + std::to_string(halfline->x) + " " +
                                     std::to_string(halfline->y) + "\ntap-text \"Accept\"\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(json::parse(docs.read("chosenVariables.json"))["mode"], "halfline");
  EXPECT_EQ(r.plays(kSelection).size(), 1u);
}

}  // namespace
}  // namespace kv
