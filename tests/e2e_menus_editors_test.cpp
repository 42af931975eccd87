// The team quality editor, the sound options and the progress screen, headless through the
// real binary.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace kv {
namespace {

using nlohmann::json;

constexpr const char* kButton = "Audio/button.mp3";
constexpr const char* kSelection = "Audio/selection.mp3";

json defaultQualities() {
  std::ifstream in(std::string(KORVALO_TEST_RESOURCES) + "/data/resetDifficult.json");
  return json::parse(in);
}

// Star k (1 to 5) of editor row n: stars of 75 units from x = 40, rows 200 apart after the
// 100-unit margin below the header.
std::string tapStar(int row, int star) {
  return "tap " + std::to_string(40 + 75 * star - 37) + " " + std::to_string(120 + 100 + 200 * row + 100) + "\n";
}

TEST(MenusQuality, StarsResetAndAccept) {
  const json defaults = defaultQualities();
  ASSERT_EQ(defaults.size(), 79u);
  ASSERT_EQ(defaults["Algeria"], 3);
  ASSERT_EQ(defaults["Angola"], 1);
  ASSERT_EQ(defaults["Argentina"], 5);
  test::TempDir docs;

  // Untouched, "Accept" stores the defaults of all 79 teams.
  auto first = test::runScript(docs, "goto settings.setTeamsQuality\ntap-text \"Accept\"\nframes 1\nprint scene\n");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  EXPECT_EQ(first.lines("scene "), std::vector<std::string>{"scene settings"});
  EXPECT_EQ(json::parse(docs.read("difficult.json")), defaults);

  json edited = defaults;
  edited["Argentina"] = 3;  // its third star
  edited["Algeria"] = 1;    // its first star
  edited["Angola"] = 5;     // its fifth
  auto second =
      test::runScript(docs, "goto settings.setTeamsQuality\n" + tapStar(2, 3) + tapStar(0, 1) + tapStar(1, 5) +
                                "tap 200 420\n"   // between two rows
                                "tap 115 1120\n"  // on the edge between two stars
                                "tap-text \"Accept\"\n"
                                "goto settings.setTeamsQuality\ntap-text \"Accept\"\n");  // kept as accepted
  ASSERT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(json::parse(docs.read("difficult.json")), edited);
  EXPECT_EQ(second.plays(kSelection).size(), 5u);  // every tap in the list
  EXPECT_EQ(second.plays(kButton).size(), 2u);

  // A new run reads the stored table; "Reset" brings back the defaults, stored on "Accept".
  auto third = test::runScript(docs,
                               "goto settings.setTeamsQuality\ntap-text \"Accept\"\nprint scene\n"
                               "goto settings.setTeamsQuality\ntap-text \"Reset\"\nprint scene\n");
  ASSERT_EQ(third.exitCode, 0) << third.out;
  EXPECT_EQ(json::parse(docs.read("difficult.json")), edited);  // "Reset" alone stores nothing
  auto fourth = test::runScript(docs, "goto settings.setTeamsQuality\ntap-text \"Reset\"\ntap-text \"Accept\"\n");
  ASSERT_EQ(fourth.exitCode, 0) << fourth.out;
  EXPECT_EQ(json::parse(docs.read("difficult.json")), defaults);
}

// The sliders' rows: each label 220 below the last, its bar 70 below the label.
constexpr int kMatchBarY = 528 + 80 + 70, kBackgroundBarY = kMatchBarY + 220, kSwitchesBarY = kMatchBarY + 440;

std::vector<std::string> shownValues(const std::vector<test::ShownText>& texts) {
  std::vector<std::string> values;
  for (auto& t : texts)
    if (!t.text.empty() && t.text.back() == '%') values.push_back(t.text);
  return values;
}

// The volume each channel was last set to.
std::map<int, double> volumes(const test::RunResult& r) {
  std::map<int, double> v;
  for (auto& e : r.events("audio", "volume")) v[e["channel"]] = e["volume"];
  return v;
}

TEST(MenusSound, VolumesApplyToTheirChannelsAndAreStored) {
  test::TempDir docs;
  // The sliders, as every control, take a press once the overlay's first moments are over.
  auto r = test::runScript(docs, "goto settings\ntap-text \"Sound\"\nframes 1\nprint scene\nprint texts\nwait 300\n" +
                                     std::string("touch began 150 ") + std::to_string(kMatchBarY) +
                                     "\nframes 1\ntouch moved 460 " + std::to_string(kMatchBarY) +
                                     "\nframes 1\ntouch ended 460 " + std::to_string(kMatchBarY) + "\ntap 150 " +
                                     std::to_string(kBackgroundBarY) +  // to 0
                                     "\nframes 1\nprint scene\nprint texts\n"
                                     "tap-text \"Accept\"\nframes 1\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto blocks = r.textBlocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(shownValues(blocks[0]), (std::vector<std::string>{"100%", "100%", "100%"}));
  auto moved = shownValues(blocks[1]);
  ASSERT_EQ(moved.size(), 3u);
  int match = std::stoi(moved[0]);
  EXPECT_GT(match, 20);
  EXPECT_LT(match, 80);
  EXPECT_EQ(moved[1], "0%");
  EXPECT_EQ(moved[2], "100%");
  EXPECT_EQ(r.lines("scene ").back(), "scene settings");
  EXPECT_EQ(r.lines("overlay ").size(), 2u);  // printed twice before "Accept", then gone

  // Stored exactly as shown; applied to channel 1, 2 to 5 and 6 up.
  EXPECT_EQ(json::parse(docs.read("audio.json")), (json{{"match", match}, {"background", 0}, {"buttons", 100}}));
  auto v = volumes(r);
  ASSERT_EQ(v.size(), 32u);
  EXPECT_EQ(v[1], 0.0);
  for (int ch = 2; ch <= 5; ++ch) EXPECT_DOUBLE_EQ(v[ch], match / 100.0) << ch;
  for (int ch = 6; ch <= 32; ++ch) EXPECT_EQ(v[ch], 1.0) << ch;
  // "Accept" sounds at the volumes still in force, before the new ones take over.
  size_t acceptSound = 0, firstNewVolume = 0;
  for (size_t i = 0; i < r.trace.size(); ++i) {
    const json& e = r.trace[i];
    if (e.value("op", "") == "play" && e.value("path", "") == kButton) acceptSound = i;
    if (e.value("op", "") == "volume" && e.value("t", 0.0) > 0 && !firstNewVolume) firstNewVolume = i;
  }
  EXPECT_GT(acceptSound, 0u);
  EXPECT_GT(firstNewVolume, acceptSound);

  // The next run starts with the stored volumes and shows them.
  auto again = test::runScript(docs, "goto settings\ntap-text \"Sound\"\nframes 1\nprint scene\nprint texts\n");
  ASSERT_EQ(again.exitCode, 0) << again.out;
  auto start = volumes(again);
  EXPECT_EQ(start[1], 0.0);
  EXPECT_DOUBLE_EQ(start[5], match / 100.0);
  EXPECT_EQ(start[6], 1.0);
  auto shown = again.textBlocks();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shownValues(shown[0]), (std::vector<std::string>{std::to_string(match) + "%", "0%", "100%"}));
}

// The screen's rows as texts from left to right, keyed by height.
std::map<int, std::vector<std::string>> rows(const std::vector<test::ShownText>& texts) {
  std::map<int, std::vector<std::string>> byY;
  for (auto& t : texts) byY[t.y].push_back(t.text);  // texts come sorted by y, then x
  return byY;
}

std::vector<std::vector<std::string>> tableRows(const std::vector<test::ShownText>& texts) {
  std::vector<std::vector<std::string>> out;
  for (auto& [y, cells] : rows(texts))
    if (y > 120) out.push_back(cells);
  return out;
}

TEST(MenusProgress, CellsShowTheRecordReadAnewOnEveryVisit) {
  test::TempDir docs;
  docs.write("progress.json",
             json{{"star1", {{"total", 3}, {"wins", 1}, {"draws", 1}, {"losses", 1}}},
                  {"star3", {{"total", 12}, {"wins", 7}, {"draws", 3}, {"losses", 2}}},
                  {"star6", {{"total", 1}, {"wins", 1}, {"draws", 0}, {"losses", 0}}},
                  {"tournament", {{"total", 9}, {"wins", 1}, {"groupLosses", 3}, {"knockoutLosses", 5}}},
                  {"league", {{"wins", 4}, {"promotions", 2}, {"relegations", 3}, {"losses", 1}}}}
                 .dump());
  std::vector<std::vector<std::string>> expected = {
      {"By difficult", "Total", "Wins", "Draws", "Losses"},
      {"1 star", "3", "1", "1", "1"},
      {"2 stars", "0", "0", "0", "0"},
      {"3 stars", "12", "7", "3", "2"},
      {"4 stars", "0", "0", "0", "0"},
      {"5 stars", "0", "0", "0", "0"},
      {"6 stars", "1", "1", "0", "0"},
      {"total", "16", "9", "4", "3"},
      {"Tournaments data"},
      {"Total", "Wins", "Losses"},
      {"Group", "Knockout"},
      {"9", "1", "3", "5"},
      {"League data"},
      {"Wins", "Promotions", "Relegations", "Losses"},
      {"4", "2", "3", "1"},
      {"Export", "Import"},  // the whole save's two buttons, in the free row above
      {"Back to menu"},
  };
  // Visit, leave, lose one match to a three-star team, visit again.
  auto r = test::runScript(docs, "tap-text \"Progress\"\nprint scene\nprint texts\ntap-text \"Back to menu\"\n" +
                                     test::quitAMatch("Brazil", "Algeria") +
                                     "tap-text \"Progress\"\nprint scene\nprint texts\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto blocks = r.textBlocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(tableRows(blocks[0]), expected);
  expected[3] = {"3 stars", "13", "7", "3", "3"};
  expected[7] = {"total", "17", "9", "4", "4"};
  EXPECT_EQ(tableRows(blocks[1]), expected);
  EXPECT_EQ(r.events("remove").size(), 2u);  // the progress screen and the match
}

TEST(MenusProgress, AFreshRecordShowsZeroEverywhere) {
  test::TempDir docs;
  auto r = test::runScript(docs, "goto progress\nprint scene\nprint texts\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto blocks = r.textBlocks();
  ASSERT_EQ(blocks.size(), 1u);
  int numbers = 0;
  for (auto& t : blocks[0])
    if (!t.text.empty() && std::isdigit(static_cast<unsigned char>(t.text[0])) &&
        t.text.find(' ') == std::string::npos) {
      EXPECT_EQ(t.text, "0") << t.x << " " << t.y;
      ++numbers;
    }
  EXPECT_EQ(numbers, 7 * 4 + 4 + 4);  // six buckets and their sums, tournaments, leagues
}

}  // namespace
}  // namespace kv
