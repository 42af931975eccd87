/*
 * Shows a short text on a plate and hides it again after a set time. The nodes are built once and
 * reused: show fills them, fits the plate and starts the timer, while hide and the destructor
 * cancel it. A timer_ of 0 means that none is pending.
 */
#include "scenes/ui/hint.h"

#include "scenes/ui/look.h"

namespace kv::ui {

namespace {
constexpr float kHintY = kBottomButtonsTop - 70;
constexpr float kHintMarginX = 30, kHintMarginY = 14;
constexpr float kHintCorner = 24;
constexpr int kHintSize = 44;
}  // namespace

// In the header's blue, so it never reads as one more label of a list.
Hint::Hint(Node* parent, Timers& timers) : timers_(timers) {
  group_ = newGroup(parent);
  plate_ = newRoundedRect(group_, kWidth / 2, kHintY, 0, 0, kHintCorner, kHeaderBlue);
  text_ = newText(group_, "", kWidth / 2, kHintY, kHintSize, Align::Center, kWhite);
  group_->visible = false;
}

Hint::~Hint() {
  // The callback captures this, so a pending timer must not outlive the hint.
  if (timer_) timers_.cancel(timer_);
}

void Hint::show(const std::string& text) {
  text_->setText(text);
  // The plate is sized after setText, from the new text's measures.
  plate_->width = text_->width + 2 * kHintMarginX;
  plate_->height = text_->height + 2 * kHintMarginY;
  group_->toFront();
  group_->visible = true;
  // Otherwise the earlier hint's timer would hide the new text too soon.
  if (timer_) timers_.cancel(timer_);
  timer_ = timers_.after(kHintMs, [this] {
    timer_ = 0;
    group_->visible = false;
  });
}

void Hint::hide() {
  if (timer_) timers_.cancel(timer_);
  timer_ = 0;
  group_->visible = false;
}

}  // namespace kv::ui
