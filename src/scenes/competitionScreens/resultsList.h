#pragma once
// Result lines as the results screens show them ("Costa Rica 2 - 1 Chile"), sized by their
// length so that every line fits the screen, and the scrolling list of blocks (a heading
// and its lines) that the group results and the league's round results share.
#include "platform/services.h"
#include "platform/widgets.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::ui {

// "Costa Rica 2 - 1 Chile", with " (golden goal)" after it when golden.
std::string resultLine(std::string_view first, int firstGoals, int secondGoals, std::string_view second,
                       bool golden = false);

// The size steps of every results screen: 60, then 50 for a line longer than 40
// characters, then 40 for one longer than 50, never above `largest`.
inline constexpr int kLargestResultLine = 60;
int resultLineSize(std::string_view line, int largest = kLargestResultLine);

// Every result line keeps this much of the screen free on either side.
inline constexpr float kResultLineMargin = 60;

// A centred result line at its stepped size, shrunk further while the system font still
// sets it wider than the screen less its margins. The player's own line (own) stands out.
Node* addResultLine(Node* parent, const std::string& line, float y, int largest = kLargestResultLine, bool own = false);

struct ResultBlock {
  std::string heading;             // "Group A"
  std::vector<std::string> lines;  // result lines
  int own = -1;                    // the line of the player's own match, -1 for none
};

struct ResultsListLook {
  float blockSpacing = 300;  // from one heading to the next
  float lineSpacing = 90;    // from the heading to the first line and between lines
  int headingSize = 60;
  int lineSize = 50;  // the largest size of a line
  float topMargin = 100;
  float bottomMargin = 200;
};

// A vertical list from the header bar down to just above the bottom buttons, blocks in
// order, so no line is ever hidden under a button. It opens at the top, or, when the
// player's own line would start out of view, with that line's block at the top.
class ResultsList {
public:
  ResultsList(Node* parent, Services& s, const std::vector<ResultBlock>& blocks, const ResultsListLook& look);
  void setListening(bool listening) { scroll_->setListening(listening); }
  ScrollView& scroll() { return *scroll_; }

private:
  std::unique_ptr<ScrollView> scroll_;
};

}  // namespace kv::ui
