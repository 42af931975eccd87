// The team list holds only the rows in view and one beyond each end: a fling brings rows
// that had no nodes under the finger, and a tap there must still pick the row it lands on;
// the selection reaches rows out of view and rows not built yet.
#include "app/catalogue.h"
#include "scenes/ui/teamList.h"
#include "services_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kv {
namespace {

struct TeamListFixture : ::testing::Test, test::ServicesHarness {
  TeamListFixture() {
    input.setRoot([this] { return &root; });
    input.setClock([this] { return clock.now(); });
    list.setListening(true);
    list.onRowTap = [this](int row) { tapped = row; };
  }
  void tapAt(float x, float y) {
    input.touch(TouchEvent::Phase::Began, x, y, 1);
    input.touch(TouchEvent::Phase::Ended, x, y, 1);
  }
  // The name texts built under the list, by row.
  std::vector<const Node*> names() {
    std::vector<const Node*> found;
    std::function<void(const Node&)> walk = [&](const Node& n) {
      for (auto& c : n.children()) {
        if (c->kind() == NodeKind::Text) found.push_back(c.get());
        walk(*c);
      }
    };
    walk(*list.scroll().content());
    return found;
  }
  const Node* nameOf(int row) {
    for (const Node* n : names())
      if (n->text() == displayName(list.team(row))) return n;
    return nullptr;
  }
  test::RealFonts fonts;
  Node root{NodeKind::Group};
  ui::TeamList list{&root, services, 0, 540, {80, 160, Align::Left}, true};
  int tapped = -1;
};

TEST_F(TeamListFixture, ATapAfterAFlingLandsOnTheRowUnderTheFingerAndASelectionReachesEveryRow) {
  const float view = ui::kHeight - ui::kHeaderHeight;
  // The rows in view and one beyond each end, of eighty.
  const int most = static_cast<int>(view / ui::kTeamRowSpacing) + 3;
  const int built = static_cast<int>(names().size());
  EXPECT_LE(built, most);
  list.setSelected(2);

  // A fling: the finger moves 600 units up in 60 ms and lifts; the list coasts to a stop.
  clock.set(1000);
  input.touch(TouchEvent::Phase::Began, 270, 1500, 1);
  for (int i = 1; i <= 6; ++i) {
    clock.advance(10);
    input.touch(TouchEvent::Phase::Moved, 270, 1500 - 100.0f * i, 1);
  }
  input.touch(TouchEvent::Phase::Ended, 270, 900, 1);
  for (int frame = 0; frame < 1000 && list.scroll().moving(); ++frame) {
    clock.advance(1000.0 / 60);
    timers.update();
  }
  ASSERT_FALSE(list.scroll().moving());
  const float offset = list.scroll().offset();
  ASSERT_GT(offset, view);  // well beyond the rows first built
  EXPECT_LE(static_cast<int>(names().size()), most);
  EXPECT_EQ(nameOf(2), nullptr);

  // A row that had no nodes before the fling, tapped on its flag and on its name.
  const int row = static_cast<int>((offset + view / 2 - ui::kListMargin) / ui::kTeamRowSpacing);
  ASSERT_GE(row, built);
  const float y = ui::kHeaderHeight - offset + ui::rowCentre(row);
  tapAt(80, y);
  EXPECT_EQ(tapped, row);
  tapped = -1;
  const Node* name = nameOf(row);
  ASSERT_NE(name, nullptr);
  tapAt(name->bounds().left + 4, name->bounds().centreY());
  EXPECT_EQ(tapped, row);
  // Between two rows, clear of both flags and names: no row.
  tapped = -1;
  tapAt(500, y + ui::kTeamRowSpacing / 2);
  EXPECT_EQ(tapped, -1);

  // A selection reaches every row: one never built yet, shown red when it comes, and the
  // row selected before, out of view meanwhile, white again when it is back.
  list.setSelected(list.rows() - 1);
  list.scroll().setOffset(list.scroll().maxOffset());
  ASSERT_NE(nameOf(list.rows() - 1), nullptr);
  EXPECT_FLOAT_EQ(nameOf(list.rows() - 1)->fill.g, ui::kRed.g);
  EXPECT_FLOAT_EQ(nameOf(list.rows() - 2)->fill.g, ui::kWhite.g);
  list.scroll().setOffset(0);
  ASSERT_NE(nameOf(2), nullptr);
  EXPECT_FLOAT_EQ(nameOf(2)->fill.g, ui::kWhite.g);
}

}  // namespace
}  // namespace kv
