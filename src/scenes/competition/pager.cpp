/*
 * Lays the pages out in a row inside one strip and changes page by moving that strip sideways.
 * Taps, next() and previous() check the range and end in go(), which switches the page number,
 * title and arrows at once and leaves a timer to bring the strip after them. So onView_ already
 * names the page being moved to while a slide is running. Taps count only once setListening(true)
 * has been called.
 */
#include "scenes/competition/pager.h"

#include "platform/clock.h"
#include "scenes/ui/look.h"

namespace kv::ui {

namespace {
constexpr const char* kLeftArrow = "Images/leftArrow.png";
constexpr const char* kRightArrow = "Images/rightArrow.png";
constexpr float kArrowSize = 90;
constexpr float kArrowInset = 60;  // from the screen's edge to the arrow's centre
constexpr float kArrowY = kHeight / 2 - 50;
constexpr Color kArrowTint{0, 0, 0, 1};
constexpr float kArrowAlpha = 0.5f;
}  // namespace

Pager::Pager(Node* parent, Services& s, int pages, int onView, Node* title, std::function<std::string(int)> titleOf)
    : services_(s), title_(title), titleOf_(std::move(titleOf)), onView_(onView) {
  strip_ = newGroup(parent);
  for (int i = 0; i < pages; ++i) pages_.push_back(newGroup(strip_, kWidth * static_cast<float>(i), 0));
  const float h = kHeight - kHeaderHeight;
  catcher_ = newRect(parent, kWidth / 2, kHeaderHeight + h / 2, kWidth, h, {0, 0, 0, 0});
  catcher_->onTap = [this](const TapEvent& e) { return tap(e.x, e.y); };
  leftArrow_ = newImage(parent, kLeftArrow, kArrowInset, kArrowY, kArrowSize, kArrowSize);
  rightArrow_ = newImage(parent, kRightArrow, kWidth - kArrowInset, kArrowY, kArrowSize, kArrowSize);
  for (Node* arrow : {leftArrow_, rightArrow_}) {
    arrow->tint = kArrowTint;
    arrow->alpha = kArrowAlpha;
  }
  // An out-of-range start falls back to page 0, before the strip's position, title and arrows are
  // derived from it.
  if (onView_ < 0 || onView_ >= pages) onView_ = 0;
  strip_->x = -kWidth * static_cast<float>(onView_);
  place();
}

Pager::~Pager() {
  // The timer's callback holds this pager, so it must not outlive it.
  if (slideTimer_) services_.timers.cancel(slideTimer_);
}

void Pager::raise() {
  catcher_->toFront();
  leftArrow_->toFront();
  rightArrow_->toFront();
}

bool Pager::tap(float x, float y) {
  if (!listening_ || y <= kHeaderHeight) return false;
  // A kept-clear node blocks paging only while it is shown; a hidden one leaves its area to the
  // edges.
  for (const Node* node : clear_)
    if (node->shownOnScreen() && node->bounds().contains(x, y)) return false;
  if (x > kPageEdgeRight && onView_ < pages() - 1) {
    next();
    return true;
  }
  if (x < kPageEdgeLeft && onView_ > 0) {
    previous();
    return true;
  }
  return false;
}

void Pager::next() {
  if (onView_ < pages() - 1) go(onView_ + 1);
}

void Pager::previous() {
  if (onView_ > 0) go(onView_ - 1);
}

void Pager::go(int page) {
  // A tap during a slide first lands the pages where that slide was taking them.
  finishSlide();
  // A later page lies to the right, so the strip moves left. The 30 steps of 36 cover 1080 units,
  // one page, which is why callers move by one page only.
  const float step = page > onView_ ? -kSlideStep : kSlideStep;
  onView_ = page;
  place();
  slideTarget_ = -kWidth * static_cast<float>(onView_);
  slideSteps_ = kSlideSteps;
  slideTimer_ = services_.timers.every(
      kSlideStepMs,
      [this, step] {
        strip_->x += step;
        if (--slideSteps_ == 0) {
          strip_->x = slideTarget_;
          slideTimer_ = 0;
        }
      },
      kSlideSteps);
}

void Pager::finishSlide() {
  if (!slideTimer_) return;
  services_.timers.cancel(slideTimer_);
  slideTimer_ = 0;
  strip_->x = slideTarget_;
}

void Pager::place() {
  title_->setText(titleOf_(onView_));
  leftArrow_->visible = onView_ > 0;
  rightArrow_->visible = onView_ < pages() - 1;
}

}  // namespace kv::ui
