/*
 * Builds a scrolling column of team rows and turns a tap into a row number. The constructor fills
 * teams_, flags_ and names_ in the same order, so one row index addresses all three, and hit and
 * setSelected rely on that.
 */
#include "scenes/ui/teamList.h"

#include "app/catalogue.h"
#include "match/vectors.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace kv::ui {

TeamList::TeamList(Node* parent, Services& s, float left, float width, TeamRowLook look, bool withRandom) {
  scroll_ = std::make_unique<ScrollView>(parent, s.input, s.timers, s.clock, left, kHeaderHeight, width,
                                         kHeight - kHeaderHeight, ScrollView::Direction::Vertical);
  if (withRandom) teams_.emplace_back(kRandomChoice);
  for (std::string_view t : kTeams) teams_.emplace_back(t);
  Node* content = scroll_->content();
  for (int row = 0; row < rows(); ++row) {
    float y = rowCentre(row);
    flags_.push_back(newImage(content, flagPath(teams_[row]), look.flagX, y, kFlagSize, kFlagSize));
    Node* name = newText(content, displayName(teams_[row]), look.nameX, y, 40, look.nameAlign, kWhite);
    plateUnder(name);
    names_.push_back(name);
  }
  // One spacing per row and a margin at each end: ten rows take 2000 units plus two margins.
  scroll_->setContentLength(2 * kListMargin + kTeamRowSpacing * static_cast<float>(rows()));
  // The callback holds this, so the list must stay at its address while scroll_ can report taps.
  scroll_->onTap = [this](float x, float y) {
    int row = hit(x, y);
    if (row >= 0 && onRowTap) onRowTap(row);
  };
}

int TeamList::hit(float x, float y) const {
  for (int row = 0; row < rows(); ++row) {
    const Node* flag = flags_[row];
    // Rows are tried from the top, so the first match wins.
    if (distance(Vec2{x, y}, Vec2{flag->x, flag->y}) < kFlagHitRadius) return row;
    Bounds b = boundsIn(names_[row], scroll_->content());
    if (isInsideRectangle(Vec2{x, y}, Area{b.centreX(), b.centreY(), b.width(), b.height()}).value_or(false))
      return row;
  }
  return -1;
}

void TeamList::setSelected(int row) {
  selected_ = row;
  for (int r = 0; r < rows(); ++r) names_[r]->fill = r == row ? kRed : kWhite;
}

}  // namespace kv::ui
