/*
 * Lays out a scrolling column of teams and turns taps on it into row numbers. The constructor
 * fills the team names, measures where each name lies and hands row building to a RowWindow
 * through buildRow(). Taps go from the scroll view through hit() to onRowTap, and selected_
 * carries the chosen row to rows built later.
 */
#include "scenes/ui/teamList.h"

#include "app/catalogue.h"
#include "match/vectors.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace kv::ui {

namespace {
constexpr int kNameSize = 40;
}  // namespace

TeamList::TeamList(Node* parent, Services& s, float left, float width, TeamRowLook look, bool withRandom)
    : look_(look) {
  scroll_ = std::make_unique<ScrollView>(parent, s.input, s.timers, s.clock, left, kHeaderHeight, width,
                                         kHeight - kHeaderHeight, ScrollView::Direction::Vertical);
  if (withRandom) teams_.emplace_back(kRandomChoice);
  for (std::string_view t : kTeams) teams_.emplace_back(t);
  // Every name measured once, as its row sets it, for the hit test of rows not built.
  for (int row = 0; row < rows(); ++row) {
    // A throwaway node, placed and sized just as buildRow() sets the name; if the two differ, taps
    // miss the text on screen.
    Node name(NodeKind::Text);
    name.x = look.nameX, name.y = rowCentre(row), name.align = look.nameAlign;
    name.setFontSize(kNameSize);
    name.setText(displayName(teams_[row]));
    names_.push_back(name.bounds());
  }
  window_ = std::make_unique<RowWindow>(*scroll_, rows(), kListMargin, kTeamRowSpacing,
                                        [this](Node* row, int index) { buildRow(row, index); });
  scroll_->setContentLength(2 * kListMargin + kTeamRowSpacing * static_cast<float>(rows()));
  // The callbacks hold this, so the list must stay at one address.
  scroll_->onTap = [this](float x, float y) {
    int row = hit(x, y);
    if (row >= 0 && onRowTap) onRowTap(row);
  };
}

void TeamList::buildRow(Node* row, int index) const {
  const float y = rowCentre(index);
  newImage(row, flagPath(teams_[index]), look_.flagX, y, kFlagSize, kFlagSize);
  Node* name = newText(row, displayName(teams_[index]), look_.nameX, y, kNameSize, look_.nameAlign,
                       index == selected_ ? kRed : kWhite);
  // Goes beneath the name, which stays the last child, as setSelected() expects.
  plateUnder(name);
}

int TeamList::hit(float x, float y) const {
  for (int row = 0; row < rows(); ++row) {
    // Row 0 is centred at 100 + 200 * 0.5 = 200 and row 1 at 400, so flag circles of radius 65 do
    // not overlap.
    if (distance(Vec2{x, y}, Vec2{look_.flagX, rowCentre(row)}) < kFlagHitRadius) return row;
    const Bounds& b = names_[row];
    if (isInsideRectangle(Vec2{x, y}, Area{b.centreX(), b.centreY(), b.width(), b.height()}).value_or(false))
      return row;
  }
  return -1;
}

void TeamList::setSelected(int row) {
  selected_ = row;
  for (int r = 0; r < rows(); ++r)
    // The name is its row's last node, over its plate.
    if (Node* built = window_->row(r)) built->children().back()->fill = r == row ? kRed : kWhite;
}

}  // namespace kv::ui
