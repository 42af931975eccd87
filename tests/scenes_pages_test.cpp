// The shared competition screens' pieces: pages that slide at the edges or by a sideways
// swipe but never from the table or the buttons; the player's own row marked on both table
// screens; result lines and lists: their size steps and margins, the player's own line
// marked and in view, nothing under a button.
#include "competition/leagueDocuments.h"
#include "competition/leagueFlow.h"
#include "competition/tournamentDocuments.h"
#include "competition/tournamentSteps.h"
#include "platform/fonts.h"
#include "platform/random.h"
#include "scenes/competitionScreens/pager.h"
#include "scenes/competitionScreens/resultsList.h"
#include "scenes/competitionScreens/standingsTable.h"
#include "scenes/leagueHandler/leagueScenes.h"
#include "scenes/tournamentHandler/tournamentScenes.h"
#include "scenes/ui/look.h"
#include "services_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kv {
namespace {

using test::RealFonts;

bool sameColour(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct PagerFixture : ::testing::Test, test::ServicesHarness {
  PagerFixture() {
    input.setRoot([this] { return &root; });
    title = newText(&root, "", 540, 60);
    pager = std::make_unique<ui::Pager>(&root, services, 8, 1, title,
                                        [](int p) { return std::string("Group ") + char('A' + p); });
    pager->raise();
    buttons.add(&root, "Back", ui::kBottomLeftX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                [this] { ++backs; });
    buttons.add(&root, "Play", ui::kBottomRightX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                [this] { ++plays; });
    pager->keepClear(buttons[0].shape());
    pager->keepClear(buttons[1].shape());
    pager->setListening(true);
    buttons.setListening(true);
  }
  void tap(float x, float y) {
    input.touch(TouchEvent::Phase::Began, x, y, 1);
    input.touch(TouchEvent::Phase::Ended, x, y, 1);
  }
  // A finger drawn from one point to another in a few moves, then lifted.
  void drag(float x0, float y0, float x1, float y1) {
    input.touch(TouchEvent::Phase::Began, x0, y0, 1);
    for (int i = 1; i <= 5; ++i) {
      clock.advance(16);
      input.touch(TouchEvent::Phase::Moved, x0 + (x1 - x0) * float(i) / 5, y0 + (y1 - y0) * float(i) / 5, 1);
    }
    input.touch(TouchEvent::Phase::Ended, x1, y1, 1);
  }
  // Frames of the loop: the clock moves on, due timers fire once each.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.advance(1000.0 / 60.0);
      timers.update();
    }
  }
  float pageX(int i) { return pager->page(i)->bounds().left; }

  Node root{NodeKind::Group};
  Node* title = nullptr;
  std::unique_ptr<ui::Pager> pager;
  ui::ButtonSet buttons;
  int backs = 0, plays = 0;
};

TEST_F(PagerFixture, EdgeTapsSlideOnePageIn30StepsOf36) {
  EXPECT_EQ(title->text(), "Group B");
  tap(1000, 900);
  EXPECT_EQ(title->text(), "Group C");  // at once
  EXPECT_EQ(pager->onView(), 2);
  frames(1);  // a 60 Hz frame holds two of the 7.33 ms steps
  EXPECT_FLOAT_EQ(pageX(2), 1080 - 72);
  frames(29);
  EXPECT_FLOAT_EQ(pageX(2), 0);
  EXPECT_FALSE(pager->sliding());
  tap(50, 900);
  frames(30);
  EXPECT_EQ(title->text(), "Group B");
  EXPECT_FLOAT_EQ(pageX(1), 0);
  tap(540, 900);  // the middle never pages
  tap(1000, 60);  // nor the header
  EXPECT_EQ(pager->onView(), 1);
}

TEST_F(PagerFixture, SevenTapsFromTheFirstPageToTheLastWithArrowsAtTheEnds) {
  tap(50, 900);
  EXPECT_EQ(title->text(), "Group A");
  for (int i = 0; i < 7; ++i) tap(1000, 900);  // taps during a slide land the pages first
  frames(30);
  EXPECT_EQ(title->text(), "Group H");
  EXPECT_FLOAT_EQ(pageX(7), 0);
  tap(1000, 900);  // nothing after H
  EXPECT_EQ(pager->onView(), 7);
  int arrows = 0;
  for (auto& child : root.children())
    if (child->kind() == NodeKind::Image && child->visible) ++arrows;
  EXPECT_EQ(arrows, 1);  // the left arrow only
}

TEST_F(PagerFixture, TapsOnTheButtonsNeverPageListeningOrNot) {
  tap(970, ui::kBottomButtonY);  // on "Play", x > 962
  tap(100, ui::kBottomButtonY);  // on "Back", x < 118
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(backs, 1);
  buttons.setListening(false);  // as while a screen change is under way
  tap(970, ui::kBottomButtonY);
  tap(100, ui::kBottomButtonY);
  EXPECT_EQ(pager->onView(), 1);
  EXPECT_EQ(plays, 1);
  tap(1000, ui::kBottomButtonY - 100);  // just above the button: an edge tap
  EXPECT_EQ(pager->onView(), 2);
}

// Sideways swipes page like the arrows: a short, steep or unheard one does not.
TEST_F(PagerFixture, SidewaysSwipesPageBothWays) {
  drag(800, 900, 500, 950);  // towards the left: the next page
  EXPECT_EQ(pager->onView(), 2);
  frames(30);
  drag(300, 900, 700, 900);  // towards the right: the previous page
  EXPECT_EQ(pager->onView(), 1);
  frames(30);
  drag(600, 900, 520, 900);  // too short
  drag(700, 700, 500, 900);  // as steep as it is wide
  EXPECT_EQ(pager->onView(), 1);
  pager->setListening(false);
  drag(800, 900, 300, 900);
  EXPECT_EQ(pager->onView(), 1);
  pager->setListening(true);
  drag(300, ui::kBottomButtonY, 900, ui::kBottomButtonY);  // begun on "Back": the button's
  EXPECT_EQ(pager->onView(), 1);
  EXPECT_EQ(backs, 0);
}

// A page that is a vertical list scrolls along it and hands a sideways swipe to the pager.
TEST_F(PagerFixture, AListOnAPageScrollsUpAndDownAndPagesSideways) {
  ScrollView list(pager->page(1), input, timers, clock, 0, ui::kHeaderHeight, ui::kWidth,
                  ui::kHeight - ui::kHeaderHeight, ScrollView::Direction::Vertical);
  list.setContentLength(4000);
  list.setListening(true);
  pager->swipeFrom(list);
  pager->raise();
  buttons[0].shape()->toFront();
  buttons[1].shape()->toFront();
  drag(540, 1200, 550, 700);
  EXPECT_GT(list.offset(), 400);
  EXPECT_EQ(pager->onView(), 1);
  const float offset = list.offset();
  drag(900, 1000, 400, 1060);
  EXPECT_EQ(pager->onView(), 2);
  EXPECT_FLOAT_EQ(list.offset(), offset);  // a swipe never scrolls the list
}

// The table panel is kept clear: a tap on it never pages, one beside it at the edge does.
TEST_F(PagerFixture, TapsOnTheTablePanelNeverPage) {
  Node* panel = newRoundedRect(pager->page(1), 540, 910, 900, 900, 50, ui::kPanelGreen);  // to x 990
  pager->keepClear(panel);
  tap(980, 900);
  EXPECT_EQ(pager->onView(), 1);
  tap(1000, 900);
  EXPECT_EQ(pager->onView(), 2);
}

// Each arrow stands, white, on a dark plate larger than itself, shown and hidden with it.
TEST_F(PagerFixture, ArrowsStandOnPlatesThatComeAndGoWithThem) {
  auto check = [this](int visibleArrows) {
    int arrows = 0;
    for (auto& arrow : root.children()) {
      if (arrow->kind() != NodeKind::Image) continue;
      EXPECT_TRUE(sameColour(arrow->tint, Color{}));  // untinted: white
      EXPECT_FLOAT_EQ(arrow->alpha, 1);
      bool plated = false;
      for (auto& plate : root.children())
        if (plate->kind() == NodeKind::RoundRect && plate->x == arrow->x && plate->y == arrow->y &&
            plate->width > arrow->width && sameColour(plate->fill, ui::kLabelPlate))
          plated = plate->visible == arrow->visible;
      EXPECT_TRUE(plated) << arrow->x;
      arrows += arrow->visible;
    }
    EXPECT_EQ(arrows, visibleArrows);
  };
  check(2);
  tap(50, 900);
  check(1);  // on the first page: no way further left
}

TEST(ResultLines, SizeStepsByLengthNeverAboveTheListsSize) {
  const std::string longest = ui::resultLine("Bosnia_and_Herzegovina", 1, 0, "United_Arab_Emirates", true);
  EXPECT_EQ(longest, "Bosnia and Herzegovina 1 - 0 United Arab Emirates (golden goal)");
  EXPECT_EQ(longest.size(), 63u);
  EXPECT_EQ(ui::resultLineSize(longest), 40);
  EXPECT_EQ(ui::resultLineSize("Chile 1 - 0 Peru"), 60);
  const std::string fortyFive = ui::resultLine("Bosnia_and_Herzegovina", 1, 0, "Trinidad_and_Tobago");
  EXPECT_EQ(ui::resultLineSize(fortyFive), 50);
  // The group list sets lines at 50 at most, and steps down the same way.
  EXPECT_EQ(ui::resultLineSize("Chile 1 - 0 Peru", 50), 50);
  EXPECT_EQ(ui::resultLineSize(ui::resultLine("Bosnia_and_Herzegovina", 10, 10, "United_Arab_Emirates"), 50), 40);
}

// However long, a line keeps the screen's margins on both sides, at the knockout's size and
// the lists'; a short one keeps its stepped size.
TEST(ResultLines, EveryLineFitsTheScreenWithItsMargins) {
  RealFonts fonts;
  Node root{NodeKind::Group};
  struct Case {
    std::string line;
    int largest;
  } cases[] = {
      {ui::resultLine("Brazil", 0, 1, "El_Salvador", true), 60},
      {ui::resultLine("Bosnia_and_Herzegovina", 1, 0, "United_Arab_Emirates", true), 60},
      {ui::resultLine("Bosnia_and_Herzegovina", 2, 0, "Costa_Rica"), 50},
      {ui::resultLine("Bosnia_and_Herzegovina", 10, 10, "United_Arab_Emirates"), 50},
  };
  for (const Case& c : cases) {
    Node* text = ui::addResultLine(&root, c.line, 500, c.largest);
    EXPECT_GE(text->bounds().left, ui::kResultLineMargin) << c.line;
    EXPECT_LE(text->bounds().right, ui::kWidth - ui::kResultLineMargin) << c.line;
    EXPECT_LT(text->fontSize(), ui::resultLineSize(c.line, c.largest)) << c.line;  // set smaller
  }
  EXPECT_EQ(ui::addResultLine(&root, "Chile 1 - 0 Peru", 500, 60)->fontSize(), 60);
}

struct ResultsListFixture : ::testing::Test, test::ServicesHarness {
  // Eight blocks of two lines, as the group results show them; own marks one line.
  std::unique_ptr<ui::ResultsList> build(int ownBlock, int ownLine) {
    std::vector<ui::ResultBlock> blocks;
    for (int b = 0; b < 8; ++b) {
      ui::ResultBlock block{std::string("Group ") + char('A' + b), {"Chile 1 - 0 Peru", "Spain 2 - 2 Italy"}};
      if (b == ownBlock) block.own = ownLine;
      blocks.push_back(block);
    }
    return std::make_unique<ui::ResultsList>(&root, services, blocks, ui::ResultsListLook{});
  }
  std::vector<Node*> lines(ui::ResultsList& list) {
    std::vector<Node*> found;
    for (auto& child : list.scroll().content()->children())
      if (child->kind() == NodeKind::Text && child->fontSize() < 60) found.push_back(child.get());
    return found;
  }
  RealFonts fonts;
  Node root{NodeKind::Group};
};

constexpr float kButtonTop = ui::kBottomButtonY - ui::kListButtonH / 2;

// The list ends above the buttons, so no line is ever under one; the player's own line is
// marked (the selection colour on a band) and in view from the start; every line, the
// last included, scrolls into view.
TEST_F(ResultsListFixture, TheOwnLineIsMarkedAndInViewAndNoLineIsUnderTheButtons) {
  for (int own : {0, 5, 7}) {
    auto list = build(own, 1);
    Node* frame = list->scroll().content()->parent();
    EXPECT_LE(frame->bounds().bottom, kButtonTop) << own;
    std::vector<Node*> shown = lines(*list);
    ASSERT_EQ(shown.size(), 16u);
    Node* mine = shown[size_t(own) * 2 + 1];
    EXPECT_TRUE(sameColour(mine->fill, ui::kRed));
    for (Node* line : shown)
      if (line != mine) { EXPECT_TRUE(sameColour(line->fill, ui::kWhite)); }
    int bands = 0;
    for (auto& child : list->scroll().content()->children())
      if (child->kind() == NodeKind::Rect && sameColour(child->fill, ui::kOwnBand)) {
        ++bands;
        EXPECT_FLOAT_EQ(child->y, mine->y);
        EXPECT_GT(child->height, mine->height);
      }
    EXPECT_EQ(bands, 1);
    // In view when the screen opens.
    EXPECT_GE(mine->bounds().top, frame->bounds().top) << own;
    EXPECT_LE(mine->bounds().bottom, frame->bounds().bottom) << own;
    EXPECT_EQ(list->scroll().offset(), own == 0 ? 0.0f : list->scroll().offset());
    list->scroll().setOffset(list->scroll().maxOffset());
    EXPECT_LE(shown.back()->bounds().bottom, frame->bounds().bottom);
    root.clearChildren();
  }
}

TEST_F(ResultsListFixture, AListOpensAtTheTopWhenTheOwnLineIsInViewThere) {
  EXPECT_EQ(build(1, 0)->scroll().offset(), 0);
  root.clearChildren();
  EXPECT_EQ(build(-1, 0)->scroll().offset(), 0);  // no own line
  root.clearChildren();
  EXPECT_GT(build(6, 0)->scroll().offset(), 0);
}

// Every node under a root, depth first.
void walk(const Node& node, const std::function<void(const Node&)>& visit) {
  for (auto& child : node.children()) {
    visit(*child);
    walk(*child, visit);
  }
}

struct Marks {
  std::vector<const Node*> bands, rings;
};
Marks marksUnder(const Node& root) {
  Marks m;
  walk(root, [&](const Node& n) {
    if ((n.kind() == NodeKind::Rect || n.kind() == NodeKind::RoundRect) && sameColour(n.fill, ui::kOwnBand))
      m.bands.push_back(&n);
    if (n.kind() == NodeKind::Circle && n.strokeWidth > 0 && sameColour(n.stroke, ui::kOwnRing)) m.rings.push_back(&n);
  });
  return m;
}

// The table draws the player's row on a band between its lines, its flag ringed; no other.
TEST(StandingsTable, OnlyThePlayersRowStandsOnABandWithItsFlagRinged) {
  Node root{NodeKind::Group};
  std::vector<TeamRecord> records;
  for (const char* t : {"Chile", "Peru", "Spain", "Italy"}) records.push_back(TeamRecord{t});
  Qualities qualities;
  auto rows = ui::rankedRows(records, qualities, "Spain");
  ASSERT_EQ(std::count_if(rows.begin(), rows.end(), [](auto& r) { return r.own; }), 1);
  ui::TableLook look{118, 962, 300, 150, false};
  ui::addStandingsTable(&root, look, rows);
  const Marks m = marksUnder(root);
  ASSERT_EQ(m.bands.size(), 1u);
  ASSERT_EQ(m.rings.size(), 1u);
  const Node* spain = nullptr;
  walk(root, [&](const Node& n) {
    if (n.kind() == NodeKind::Image && n.image == "Images/Teams/Spain_flag.png") spain = &n;
  });
  ASSERT_TRUE(spain);
  EXPECT_FLOAT_EQ(m.bands[0]->y, spain->y);
  EXPECT_FLOAT_EQ(m.bands[0]->width, 962 - 118);
  EXPECT_LT(m.bands[0]->height, ui::kTableRowSpacing);  // between the row's two lines
  EXPECT_FLOAT_EQ(m.rings[0]->x, spain->x);
  EXPECT_GT(m.rings[0]->radius, spain->width / 2);
  root.clearChildren();
  ui::addStandingsTable(&root, look, ui::rankedRows(records, qualities, "Wales"));  // not in this table
  EXPECT_TRUE(marksUnder(root).bands.empty());
}

// Both table screens, built from real documents, mark the player's row on the page on
// view, inside the part of the screen above the buttons: the group panel, and a division
// list that opens further down when the player stands low in it.
struct TableScreenFixture : ::testing::Test, test::ServicesHarness {
  TableScreenFixture() { scenes.setServices(services); }
  void expectMarkedInView(Scene& scene, const std::string& team) {
    scene.create();
    const Marks m = marksUnder(scene.view());
    ASSERT_EQ(m.bands.size(), 1u) << team;
    ASSERT_EQ(m.rings.size(), 1u) << team;
    const Bounds band = m.bands[0]->bounds();
    EXPECT_GE(band.left, 0) << team;
    EXPECT_LE(band.right, ui::kWidth) << team;
    EXPECT_GE(band.top, ui::kHeaderHeight) << team;
    EXPECT_LE(band.bottom, ui::kBottomButtonY - ui::kListButtonH / 2) << team;
  }
  Random random{5};
};

TEST_F(TableScreenFixture, TheGroupViewMarksThePlayersRow) {
  storage.writeDocument(kNewTournamentDocument, {{"team", "Chile"}});
  ASSERT_EQ(createTournament(storage, random), TournamentStep::groupsView);
  auto scene = makeGroupsView(services);
  expectMarkedInView(*scene, "Chile");
}

// Whether a point lies within a rounded rectangle's shape.
bool insideRounded(const Bounds& b, float radius, float x, float y) {
  if (!(x >= b.left && x <= b.right && y >= b.top && y <= b.bottom)) return false;
  const float cx = std::clamp(x, b.left + radius, b.right - radius);
  const float cy = std::clamp(y, b.top + radius, b.bottom - radius);
  return std::hypot(x - cx, y - cy) <= radius + 0.01f;
}

// The player's band stays inside the group panel's rounded corners, on the bottom row too
// (Wales, of the lowest quality, stands last in its group before a match is played).
TEST_F(TableScreenFixture, TheGroupPanelsBandStaysInsideItsRoundedCorners) {
  for (const char* team : {"Chile", "Wales"}) {
    storage.writeDocument(kNewTournamentDocument, {{"team", team}});
    ASSERT_EQ(createTournament(storage, random), TournamentStep::groupsView);
    auto scene = makeGroupsView(services);
    scene->create();
    const Marks m = marksUnder(scene->view());
    ASSERT_EQ(m.bands.size(), 1u) << team;
    const Node& band = *m.bands[0];
    const Bounds b = band.bounds();
    const Node* panel = nullptr;
    walk(scene->view(), [&](const Node& n) {
      if (n.kind() == NodeKind::RoundRect && sameColour(n.fill, ui::kPanelGreen) &&
          n.bounds().contains(b.centreX(), b.centreY()))
        panel = &n;
    });
    ASSERT_TRUE(panel) << team;
    const float bandRadius = band.kind() == NodeKind::RoundRect ? band.radius : 0;
    int outside = 0;
    for (float x = b.left; x <= b.right; x += 2)
      for (float y = b.top; y <= b.bottom; y += 2)
        if (insideRounded(b, bandRadius, x, y) && !insideRounded(panel->bounds(), panel->radius, x, y)) ++outside;
    EXPECT_EQ(outside, 0) << team << ": the band at y " << band.y << " pokes out of the panel";
  }
}

// On every stage of the bracket the player's own flag, and only it, wears a ring in the
// selection red, wider than the thin white one the bracket gives every flag.
TEST_F(TableScreenFixture, TheBracketRingsThePlayersFlagInRed) {
  storage.writeDocument(kNewTournamentDocument, {{"team", "Chile"}});
  ASSERT_EQ(createTournament(storage, random), TournamentStep::groupsView);
  TournamentRecord record = *readTournamentRecord(storage);
  Bracket bracket = bracketFromGroups(*readGroups(storage), readFrozenQualities(storage, kTournamentQualityDocument));
  bracket.roundOf16[0][0] = "Chile";
  for (size_t k = 0; k < bracket.quarterFinals.size(); ++k)
    bracket.quarterFinals[k] = {bracket.roundOf16[2 * k][0], bracket.roundOf16[2 * k + 1][0]};
  writeBracket(storage, bracket);
  markRoundRead(storage, kKnockoutRoundDocument);
  for (const char* phase : {"roundOf16", "quarterFinals"}) {
    record.phase = phaseFromText(phase);
    writeTournamentRecord(storage, record);
    auto scene = makeKnockoutView(services);
    scene->create();
    std::vector<const Node*> red, flags;
    walk(scene->view(), [&](const Node& n) {
      if (n.kind() == NodeKind::Circle && n.strokeWidth > ui::kOwnRingWidth && sameColour(n.stroke, ui::kRed))
        red.push_back(&n);
      if (n.kind() == NodeKind::Image && n.image == "Images/Teams/Chile_flag.png") flags.push_back(&n);
    });
    ASSERT_EQ(red.size(), flags.size()) << phase;
    EXPECT_GE(flags.size(), std::string(phase) == "roundOf16" ? 1u : 2u) << phase;
    for (size_t i = 0; i < red.size(); ++i) {
      EXPECT_FLOAT_EQ(red[i]->x, flags[i]->x) << phase;
      EXPECT_FLOAT_EQ(red[i]->y, flags[i]->y) << phase;
      EXPECT_GT(red[i]->radius, flags[i]->width / 2) << phase;
    }
  }
}

TEST_F(TableScreenFixture, TheLeagueTableMarksThePlayersRowAndOpensWithItInView) {
  for (const char* team : {"Brazil", "Wales"}) {  // Wales, of the lowest quality, stands 16th in division 4
    storage.writeDocument(kNewLeagueDocument, {{"team", team}});
    ASSERT_TRUE(createLeague(storage, random));
    auto scene = makeLeagueView(services);
    expectMarkedInView(*scene, team);
  }
}

}  // namespace
}  // namespace kv
