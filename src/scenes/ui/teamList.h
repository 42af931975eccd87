#pragma once
// A vertical list of team rows, each a flag and a display name, that tells which row a tap
// hit: less than 65 units from the flag's centre, or strictly inside the name. Only the rows
// in view (and one beyond each end) are in the tree; a tap is tested against every row's place.
#include "platform/services.h"
#include "platform/widgets.h"
#include "scenes/ui/look.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv::ui {

constexpr float kTeamRowSpacing = 200;
constexpr float kFlagSize = 130;
constexpr float kFlagHitRadius = 65;

// Where a row puts its flag centre and its name, across the list.
struct TeamRowLook {
  float flagX;
  float nameX;
  Align nameAlign;
};

class TeamList {
public:
  // withRandom: row 0 is the "random" entry, then the catalogue.
  TeamList(Node* parent, Services& s, float left, float width, TeamRowLook look, bool withRandom);

  int rows() const { return static_cast<int>(teams_.size()); }
  const std::string& team(int row) const { return teams_[row]; }
  // The row hit at a point in content coordinates, or -1.
  int hit(float x, float y) const;
  // The selected row's name is red, every other white; -1 selects none.
  void setSelected(int row);
  int selected() const { return selected_; }
  void setListening(bool listening) { scroll_->setListening(listening); }
  ScrollView& scroll() { return *scroll_; }
  // A tap that hit a row.
  std::function<void(int row)> onRowTap;

private:
  void buildRow(Node* row, int index) const;

  std::unique_ptr<ScrollView> scroll_;
  TeamRowLook look_;
  std::vector<std::string> teams_;
  std::vector<Bounds> names_;  // where each row's name lies, content coordinates
  std::unique_ptr<RowWindow> window_;
  int selected_ = -1;
};

// Centre of a list row in content coordinates, after the margin.
inline float rowCentre(int row) { return kListMargin + kTeamRowSpacing * (static_cast<float>(row) + 0.5f); }

}  // namespace kv::ui
