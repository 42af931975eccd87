/*
 * Formats match results as single lines, picks a text size from each line's length, and stacks
 * blocks of them in a scrolling list. The list places everything from fixed spacings, and on the
 * way notes where to open so that the player's own line is in view.
 */
#include "scenes/competitionScreens/resultsList.h"

#include "app/catalogue.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "scenes/ui/look.h"

#include <algorithm>

namespace kv::ui {

namespace {
constexpr std::size_t kLongLine = 40, kVeryLongLine = 50;
constexpr int kSizes[] = {60, 50, 40};
// The list ends this far above the top of the bottom buttons.
constexpr float kAboveButtons = 20;
constexpr float kListBottom = kBottomButtonsTop - kAboveButtons;
}  // namespace

std::string resultLine(std::string_view first, int firstGoals, int secondGoals, std::string_view second, bool golden) {
  std::string line = resultName(first) + " " + std::to_string(firstGoals) + " - " + std::to_string(secondGoals) + " " +
                     resultName(second);
  // The suffix adds 14 characters and counts towards the size: a line of 30 becomes 44 and drops
  // from 60 to 50.
  if (golden) line += " (golden goal)";
  return line;
}

int resultLineSize(std::string_view line, int largest) {
  // The limits are exclusive: 40 characters still give step 0, 41 give step 1 and 51 give step 2.
  // size() counts bytes, so an accented UTF-8 letter counts more than once.
  const int step = line.size() > kVeryLongLine ? 2 : line.size() > kLongLine ? 1 : 0;
  return std::min(kSizes[step], largest);
}

Node* addResultLine(Node* parent, const std::string& line, float y, int largest, bool own) {
  Node* text = newText(parent, line, kWidth / 2, y, resultLineSize(line, largest), Align::Center, kWhite);
  fitWidth(text, kWidth - 2 * kResultLineMargin);
  if (own) markOwnLine(text);
  return text;
}

ResultsList::ResultsList(Node* parent, Services& s, const std::vector<ResultBlock>& blocks,
                         const ResultsListLook& look) {
  const float viewHeight = kListBottom - kHeaderHeight;
  scroll_ = std::make_unique<ScrollView>(parent, s.input, s.timers, s.clock, 0, kHeaderHeight, kWidth, viewHeight,
                                         ScrollView::Direction::Vertical);
  Node* content = scroll_->content();
  float bottom = look.topMargin;
  float openAt = 0;
  for (size_t b = 0; b < blocks.size(); ++b) {
    // Headings ignore how many lines a block has. With the default spacings a third line sits 270
    // below its heading, but a fourth, at 360, would pass the next heading at 300.
    const float headingY = look.topMargin + look.blockSpacing * static_cast<float>(b);
    newText(content, blocks[b].heading, kWidth / 2, headingY, look.headingSize, Align::Center, kWhite);
    bottom = headingY;
    for (size_t l = 0; l < blocks[b].lines.size(); ++l) {
      bottom = headingY + look.lineSpacing * static_cast<float>(l + 1);
      const bool own = static_cast<int>(l) == blocks[b].own;
      Node* line = addResultLine(content, blocks[b].lines[l], bottom, look.lineSize, own);
      // Half a line spacing is added so that a line touching the lower edge counts as out of view.
      // For a heading at 700 with a top margin of 100 the list opens at 600, which leaves the
      // heading at its usual margin.
      if (own && boundsIn(line, content).bottom + look.lineSpacing / 2 > viewHeight) openAt = headingY - look.topMargin;
    }
  }
  // bottom is the last line placed, or the heading of a last block without lines; with no blocks
  // it is still the top margin.
  scroll_->setContentLength(bottom + look.bottomMargin);
  scroll_->setOffset(openAt);
}

}  // namespace kv::ui
