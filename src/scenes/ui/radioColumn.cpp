/*
 * Builds a column of radio buttons with their texts and centres it by the widest text. RadioGroup
 * holds the selection as an index, which matches the order of options_.
 */
#include "scenes/ui/radioColumn.h"

#include "scenes/ui/look.h"

#include <algorithm>

namespace kv::ui {

namespace {
constexpr float kTextGap = 25;
}

RadioColumn::RadioColumn(Node* parent, Services& s, const std::vector<std::string>& options, float centreX,
                         float firstY)
    : options_(options) {
  // The texts are made first at x = 0, because the left edge is known only when all are measured.
  std::vector<Node*> labels;
  float widest = 0;
  for (size_t i = 0; i < options_.size(); ++i) {
    float y = firstY + kRadioSpacing * static_cast<float>(i);
    labels.push_back(newText(parent, options_[i], 0, y, 40, Align::Left, kWhite));
    widest = std::max(widest, labels.back()->width);
  }
  // If the widest text is 200, the row is 75 + 25 + 200 = 300 wide; around a centre of 540 it
  // starts at 390 and the texts at 490.
  float left = centreX - (kRadioSize + kTextGap + widest) / 2;
  for (size_t i = 0; i < options_.size(); ++i) {
    group_.add(parent, left + kRadioSize / 2, labels[i]->y);
    labels[i]->x = left + kRadioSize + kTextGap;
    labels[i]->labelFor = group_.button(static_cast<int>(i));
    labels[i]->onTap = group_.button(static_cast<int>(i))->onTap;  // a finger on the text means its switch
  }
  group_.onSelect = [&s](int) { playSelectionSound(s); };
}

void RadioColumn::choose(std::string_view option) {
  auto it = std::find(options_.begin(), options_.end(), option);
  // An unknown text selects index 0, so the column needs at least one option for chosen() to read.
  group_.select(it == options_.end() ? 0 : static_cast<int>(it - options_.begin()));
}

}  // namespace kv::ui
