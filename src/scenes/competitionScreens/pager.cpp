/*
 * Moves a strip of side-by-side pages in answer to edge taps, swipes, next() and previous(), all
 * of which end in go(). Two invisible rectangles take the input: one beneath the pages receives
 * touches for swipes, one above them receives the edge taps. The page number, title and arrows
 * change at once, while a timer places the strip by the clock until it reaches slideTarget_. Both
 * tap() and swipe() do nothing until setListening(true).
 */
#include "scenes/competitionScreens/pager.h"

#include "platform/clock.h"
#include "platform/input.h"
#include "scenes/ui/look.h"

#include <algorithm>
#include <cmath>

namespace kv::ui {

namespace {
constexpr const char* kLeftArrow = "Images/leftArrow.png";
constexpr const char* kRightArrow = "Images/rightArrow.png";
constexpr float kArrowSize = 90;
constexpr float kArrowInset = 60;  // from the screen's edge to the arrow's centre
constexpr float kArrowY = kHeight / 2 - 50;
// The arrows are white on the labels' dark plate, which stays within the edge zone.
constexpr float kArrowPlate = 110;
constexpr float kArrowPlateCorner = 24;
}  // namespace

Pager::Pager(Node* parent, Services& s, int pages, int onView, Node* title, std::function<std::string(int)> titleOf)
    : services_(s), title_(title), titleOf_(std::move(titleOf)), onView_(onView) {
  const float h = kHeight - kHeaderHeight;
  // Made before the strip so that it lies beneath the pages, and their own nodes come first for a
  // touch.
  swipeCatcher_ = newRect(parent, kWidth / 2, kHeaderHeight + h / 2, kWidth, h, {0, 0, 0, 0});
  swipeCatcher_->onTouch = [this](const TouchEvent& e) { return touch(e); };
  strip_ = newGroup(parent);
  for (int i = 0; i < pages; ++i) pages_.push_back(newGroup(strip_, kWidth * static_cast<float>(i), 0));
  catcher_ = newRect(parent, kWidth / 2, kHeaderHeight + h / 2, kWidth, h, {0, 0, 0, 0});
  catcher_->onTap = [this](const TapEvent& e) { return tap(e.x, e.y); };
  // Centred at 60 and 110 wide, the left plate spans 5 to 115, inside the zone below 118; the
  // right one spans 965 to 1075, beyond 962.
  leftPlate_ = newRoundedRect(parent, kArrowInset, kArrowY, kArrowPlate, kArrowPlate, kArrowPlateCorner, kLabelPlate);
  rightPlate_ =
      newRoundedRect(parent, kWidth - kArrowInset, kArrowY, kArrowPlate, kArrowPlate, kArrowPlateCorner, kLabelPlate);
  leftArrow_ = newImage(parent, kLeftArrow, kArrowInset, kArrowY, kArrowSize, kArrowSize);
  rightArrow_ = newImage(parent, kRightArrow, kWidth - kArrowInset, kArrowY, kArrowSize, kArrowSize);
  if (onView_ < 0 || onView_ >= pages) onView_ = 0;
  strip_->x = -kWidth * static_cast<float>(onView_);
  place();
}

Pager::~Pager() {
  if (slideTimer_) services_.timers.cancel(slideTimer_);
}

void Pager::raise() {
  catcher_->toFront();
  for (Node* node : {leftPlate_, rightPlate_, leftArrow_, rightArrow_}) node->toFront();
}

bool Pager::tap(float x, float y) {
  if (!listening_ || !(y > kHeaderHeight)) return false;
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

bool Pager::swipe(float dx, float dy) {
  // A move of 200 across and 90 down passes, since 200 is at least 120 and at least 180; with 110
  // down it fails against 220.
  if (!listening_ || std::fabs(dx) < kSwipeDistance || std::fabs(dx) < 2 * std::fabs(dy)) return false;
  // next() and previous() do nothing at the ends of the row, so comparing the page tells whether
  // the swipe really paged.
  const int before = onView_;
  if (dx < 0)
    next();
  else
    previous();
  return onView_ != before;
}

void Pager::swipeFrom(ScrollView& list) {
  // The list keeps a callback into this pager, so the pager must live as long as the list can
  // report swipes.
  list.onSwipeAcross = [this](float dx, float dy) { swipe(dx, dy); };
}

bool Pager::touch(const TouchEvent& e) {
  if (!listening_) return false;
  if (e.phase == TouchEvent::Phase::Began) services_.input.setFocus(swipeCatcher_, e.id);
  // A cancelled touch gives up the focus like a lifted one but never pages.
  if (e.phase == TouchEvent::Phase::Ended || e.phase == TouchEvent::Phase::Cancelled) {
    services_.input.releaseFocus(e.id);
    if (e.phase == TouchEvent::Phase::Ended) swipe(e.x - e.xStart, e.y - e.yStart);
  }
  return true;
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
  const float step = page > onView_ ? -kSlideStep : kSlideStep;
  onView_ = page;
  place();
  slideTarget_ = -kWidth * static_cast<float>(onView_);
  // The steps due are counted from the clock: a frame is longer than a step, so a timer
  // that fires once a frame would stretch the slide to thirty frames.
  const float from = strip_->x;
  const double start = services_.clock.now();
  slideTimer_ = services_.timers.every(kSlideStepMs, [this, step, from, start] {
    // A callback 16.7 ms after the start gives 16.7 / 7.33, so 2 steps and 72 units. The small
    // addend keeps a quotient just under a whole number from losing a step, and the cap stops a
    // late frame from overshooting the page.
    const int due = std::min(kSlideSteps, static_cast<int>((services_.clock.now() - start) / kSlideStepMs + 1e-6));
    strip_->x = from + step * static_cast<float>(due);
    // The timer has no repeat count, so it runs until this call cancels it; the strip then lands
    // exactly on its target.
    if (due == kSlideSteps) finishSlide();
  });
}

void Pager::finishSlide() {
  if (!slideTimer_) return;
  services_.timers.cancel(slideTimer_);
  slideTimer_ = 0;
  strip_->x = slideTarget_;
}

void Pager::place() {
  title_->setText(titleOf_(onView_));
  leftArrow_->visible = leftPlate_->visible = onView_ > 0;
  rightArrow_->visible = rightPlate_->visible = onView_ < pages() - 1;
}

}  // namespace kv::ui
