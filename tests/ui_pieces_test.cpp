// Shared screen pieces outside the competitions: the venue and ball strips (labels that
// never touch their neighbours, the lock marks).
#include "app/progress.h"
#include "platform/fonts.h"
#include "scenes/ui/entryStrip.h"
#include "scenes/ui/look.h"
#include "services_harness.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using test::RealFonts;

Json everythingOpen() {
  Json p = emptyProgress();
  for (int s = kMinStars; s <= kMaxStars; ++s) p["star" + std::to_string(s)] = {{"total", 100}, {"wins", 100}};
  p["league"] = {{"wins", 1}, {"promotions", 1}, {"losses", 1}};
  p["tournament"] = {{"total", 6}, {"wins", 1}, {"knockoutLosses", 5}};
  return p;
}

struct StripFixture : ::testing::Test, test::ServicesHarness {
  std::vector<Node*> all(NodeKind kind, const Node* under) {
    std::vector<Node*> found;
    std::function<void(const Node*)> walk = [&](const Node* n) {
      for (auto& c : n->children()) {
        if (c->kind() == kind) found.push_back(c.get());
        walk(c.get());
      }
    };
    walk(under);
    return found;
  }
  RealFonts fonts;
  Node root{NodeKind::Group};
};

// With every entry open, each label's plate keeps clear of its neighbours' plates; a label
// too wide for its slot is set smaller, the others keep the size 40.
TEST_F(StripFixture, LabelsNeverTouchTheirNeighbours) {
  for (ui::StripKind kind : {ui::StripKind::Venue, ui::StripKind::Ball}) {
    ui::EntryStrip strip(&root, services, kind);
    strip.refreshLocks(everythingOpen());
    std::vector<Node*> plates;
    for (Node* r : all(NodeKind::RoundRect, &root))
      if (r->visible) plates.push_back(r);
    const size_t entries = kind == ui::StripKind::Venue ? kVenues.size() : kBalls.size();
    ASSERT_EQ(plates.size(), entries);
    for (size_t i = 1; i < plates.size(); ++i)
      EXPECT_LT(plates[i - 1]->bounds().right + 20, plates[i]->bounds().left) << i;
    int smaller = 0;
    for (Node* t : all(NodeKind::Text, &root)) {
      EXPECT_LE(t->fontSize(), 40);
      smaller += t->fontSize() < 40;
    }
    EXPECT_GE(smaller, 1);  // "neighborhood venue", "club championship ball"
    root.clearChildren();
  }
}

// A locked venue shows the locked ball's padlock over its dark cover; an open one neither.
TEST_F(StripFixture, ALockedVenueWearsThePadlockOverItsCover) {
  ui::EntryStrip strip(&root, services, ui::StripKind::Venue);
  strip.refreshLocks(emptyProgress());
  auto padlocks = [&] {
    int shown = 0;
    for (Node* image : all(NodeKind::Image, &root))
      if (image->image == "Images/Balls/locked.png" && image->shownOnScreen()) ++shown;
    return shown;
  };
  EXPECT_EQ(padlocks(), 6);  // basketball to chequer
  strip.refreshLocks(everythingOpen());
  EXPECT_EQ(padlocks(), 0);
}

}  // namespace
}  // namespace kv
