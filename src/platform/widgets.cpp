/*
 * Turns touches, taps and wheel notches on display nodes into presses, scrolling, selections and
 * values. The handlers are lambdas on the nodes that capture the widget, so a widget must stay
 * alive while its nodes can still receive events; each widget starts deaf until
 * setListening(true). In a scroll view, drags, wheel notches and momentum steps all go through
 * setOffset, which clamps, moves the content and then calls onScroll. RowWindow takes that one
 * callback to bring rows in and out of the tree.
 */
#include "platform/widgets.h"

#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr float kDragSlop = 12;  // movement before a touch becomes a drag
// Applied as a power of the elapsed milliseconds: about half the speed is left after 200 ms, so a
// fling at 1 unit per ms falls below kMomentumStop after about 1.1 seconds.
constexpr float kMomentumDecayPerMs = 0.9965f;
constexpr float kMomentumStop = 0.02f;  // units per ms
constexpr float kWheelStep = 120;
}  // namespace

Button::Button(Node* parent, const std::string& label, float x, float y, float w, float h,
               std::function<void()> onPress, float cornerRadius, int fontSize)
    : onPress_(std::move(onPress)) {
  shape_ = newRoundedRect(parent, x, y, w, h, cornerRadius, {1, 1, 1, 1});
  label_ = newText(parent, label, x, y, fontSize, Align::Center, {0, 0, 0, 1});
  label_->labelFor = shape_;
  shape_->touchSize = kFingertip;
  shape_->onTap = [this](const TapEvent&) {
    if (!listening_) return false;
    if (onPress_) onPress_();
    return true;
  };
}

ScrollView::ScrollView(Node* parent, Input& input, Timers& timers, const Clock& clock, float left, float top,
                       float width, float height, Direction direction)
    : input_(input), timers_(timers), clock_(clock), direction_(direction) {
  frame_ = newGroup(parent, left, top);
  frame_->clip = true;
  frame_->width = width;
  frame_->height = height;
  catcher_ = newRect(frame_, width / 2, height / 2, width, height, {0, 0, 0, 0});
  content_ = newGroup(frame_);
  viewLength_ = direction == Direction::Vertical ? height : width;
  catcher_->onTouch = [this](const TouchEvent& e) { return touch(e); };
  catcher_->onWheel = [this](float dx, float dy) {
    if (!listening_) return false;
    stopMomentum();
    // A horizontal list prefers the sideways wheel, whose sign is reversed, and falls back on the
    // ordinary one. With dy = -1 the offset grows by 120.
    float step = direction_ == Direction::Vertical ? dy : (dx != 0 ? -dx : dy);
    setOffset(offset_ - step * kWheelStep);
    return true;
  };
}

ScrollView::~ScrollView() { stopMomentum(); }

void ScrollView::setContentLength(float length) {
  length_ = length;
  // Clamps the old offset to the new length: with a view of 400 at offset 500, shrinking the
  // content to 600 brings it to 200. onScroll is called even if the offset stays the same.
  setOffset(offset_);
}

float ScrollView::maxOffset() const { return std::max(0.0f, length_ - viewLength_); }

void ScrollView::setOffset(float offset) {
  offset_ = std::clamp(offset, 0.0f, maxOffset());
  if (direction_ == Direction::Vertical)
    content_->y = -offset_;
  else
    content_->x = -offset_;
  if (onScroll) onScroll();
}

void ScrollView::setListening(bool listening) {
  listening_ = listening;
  if (!listening) {
    stopMomentum();
    // Fingers still down are forgotten, so their later moves do nothing, even if listening is
    // turned on again before they lift.
    drags_.clear();
  }
}

bool ScrollView::touch(const TouchEvent& e) {
  using P = TouchEvent::Phase;
  if (!listening_) return false;
  float pos = along(e.x, e.y);
  double now = clock_.now();
  if (e.phase == P::Began) {
    stopMomentum();
    input_.setFocus(catcher_, e.id);
    drags_[e.id] = Drag{false, false, offset_, pos, now, 0};
    if (onPress) {
      // The content's position is minus the offset, so subtracting it adds the scroll: a frame at
      // top 100, scrolled by 300 and touched at y = 250, gives 450.
      Bounds b = frame_->bounds();
      onPress(e.x - b.left - content_->x, e.y - b.top - content_->y);
    }
    return true;
  }
  auto it = drags_.find(e.id);
  if (it == drags_.end()) return true;  // a finger that began while the list was not listening
  Drag& d = it->second;
  if (e.phase == P::Moved) {
    // Measured from where the touch began, not from the last event, so a pull beyond the end of
    // the list does not build up error in the offset.
    float travelled = pos - along(e.xStart, e.yStart);
    const float across = direction_ == Direction::Vertical ? e.x - e.xStart : e.y - e.yStart;
    // The first direction past the slop wins for the whole touch: 20 across and 15 along marks it
    // as across, and it can no longer drag.
    if (onSwipeAcross && !d.dragging && !d.across && std::fabs(across) > kDragSlop &&
        std::fabs(across) > std::fabs(travelled))
      d.across = true;
    if (!d.dragging && !d.across && std::fabs(travelled) > kDragSlop) d.dragging = true;
    if (d.dragging) {
      setOffset(d.startOffset - travelled);
      double dt = now - d.lastTime;
      // A smoothed speed, positive towards larger offsets: 16 units in 16 ms gives 0.4 from rest,
      // and the same again gives 0.64. Events with the same time are left out, as they would
      // divide by zero.
      if (dt > 0) d.velocity = 0.6f * d.velocity + 0.4f * static_cast<float>((d.lastPos - pos) / dt);
      d.lastPos = pos;
      d.lastTime = now;
    }
    return true;
  }
  input_.releaseFocus(e.id);
  // Copied because d refers into the map entry erased next, and the fling test below needs the map
  // without this finger.
  const Drag ended = d;
  drags_.erase(it);
  float travelled = std::hypot(e.x - e.xStart, e.y - e.yStart);
  if (ended.across && travelled >= Input::kTapSlop) {
    if (e.phase == P::Ended && onSwipeAcross) onSwipeAcross(e.x - e.xStart, e.y - e.yStart);
  } else if (!ended.dragging && e.phase == P::Ended && travelled < Input::kTapSlop) {
    if (onTap && input_.tappable(e.id)) {
      Bounds b = frame_->bounds();
      onTap(e.x - b.left - content_->x, e.y - b.top - content_->y);
    }
  } else if (ended.dragging && drags_.empty() && now - ended.lastTime < 100) {
    momentum_ = ended.velocity;
    startMomentum();
  }
  return true;
}

void ScrollView::startMomentum() {
  // Exactly one momentum timer: whatever ran before is cancelled, never just forgotten.
  const float velocity = momentum_;
  // This also zeroes momentum_, which is why the speed was copied first. A fling too slow to run
  // then leaves moving() false.
  stopMomentum();
  if (std::fabs(velocity) < kMomentumStop || !std::isfinite(velocity)) return;
  momentum_ = velocity;
  momentumTime_ = clock_.now();
  momentumTimer_ = timers_.every(0, [this] {
    double now = clock_.now();
    float dt = static_cast<float>(now - momentumTime_);
    momentumTime_ = now;
    // An unchanged offset after time has passed means the clamp held it at an end. A tick with no
    // time elapsed proves nothing and must not stop the fling.
    float before = offset_;
    setOffset(offset_ + momentum_ * dt);
    momentum_ *= std::pow(kMomentumDecayPerMs, dt);
    // Stop at a margin or when it has slowed right down.
    if (std::fabs(momentum_) < kMomentumStop || (offset_ == before && dt > 0)) stopMomentum();
  });
}

void ScrollView::stopMomentum() {
  momentum_ = 0;
  if (momentumTimer_) timers_.cancel(momentumTimer_);
  momentumTimer_ = 0;
}

namespace {
// Rows built beyond each end of the view: the next row is there before it shows.
constexpr int kRowMargin = 1;
}  // namespace

RowWindow::RowWindow(ScrollView& view, int count, float first, float pitch, Build build)
    : view_(view),
      rows_(newGroup(view.content())),
      count_(std::max(0, count)),
      firstStart_(first),
      pitch_(pitch),
      build_(std::move(build)),
      groups_(static_cast<std::size_t>(count_)),
      aside_(static_cast<std::size_t>(count_)) {
  // The view has a single onScroll, so it can serve one RowWindow at a time, and it must outlive
  // this one, whose destructor clears the callback.
  view_.onScroll = [this] { update(); };
  update();
}

RowWindow::~RowWindow() { view_.onScroll = nullptr; }

void RowWindow::update() {
  const float top = view_.offset() - firstStart_;
  // With pitch 100, first row at 50, offset 500 and a view of 600, top is 450: rows 3 to 11 are
  // wanted, margins included. The pitch must not be zero.
  const int first = std::max(0, static_cast<int>(std::floor(top / pitch_)) - kRowMargin);
  const int last = std::min(count_ - 1, static_cast<int>(std::floor((top + view_.viewLength()) / pitch_)) + kRowMargin);
  if (first == first_ && last == last_) return;
  // Every row now in the tree goes aside, then the rows in range come back in row order
  // (the order every row was once drawn in), those never built built now. Moving the owners
  // allocates nothing once the group's list of children has grown to a view's worth.
  for (int r = first_; r <= last_; ++r)
    aside_[static_cast<std::size_t>(r)] = rows_->detach(groups_[static_cast<std::size_t>(r)]);
  first_ = first, last_ = last;
  for (int r = first; r <= last; ++r) {
    const auto i = static_cast<std::size_t>(r);
    // Since the rows that were in the tree have just gone aside, an empty slot here means a row
    // never built.
    if (aside_[i]) {
      rows_->add(std::move(aside_[i]));
    } else {
      groups_[i] = newGroup(rows_);
      build_(groups_[i], r);
    }
  }
}

int RadioGroup::add(Node* parent, float x, float y) {
  int index = static_cast<int>(buttons_.size());
  int px = static_cast<int>(size_);
  Node* n = newSprite(parent, sheet_, {0, 0, px, px}, x, y, size_, size_);
  n->touchSize = kFingertip;
  n->onTap = [this, index](const TapEvent&) {
    if (!listening_) return false;
    select(index);
    if (onSelect) onSelect(index);
    return true;
  };
  buttons_.push_back(n);
  return index;
}

// Does not call onSelect, which is for presses only. An index that matches no button, such as -1,
// shows them all off.
void RadioGroup::select(int index) {
  selected_ = index;
  int px = static_cast<int>(size_);
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->frame = {static_cast<int>(i) == index ? px : 0, 0, px, px};
}

Slider::Slider(Node* parent, Input& input, const std::string& sheet, float left, float y, float length, int value)
    : input_(input), left_(left), length_(length) {
  constexpr float kEnd = 36, kHeight = 64;
  newSprite(parent, sheet, {0, 0, 36, 64}, left + kEnd / 2, y, kEnd, kHeight);
  track_ = newSprite(parent, sheet, {36, 0, 36, 64}, left + length / 2, y, length - 2 * kEnd, kHeight);
  newSprite(parent, sheet, {72, 0, 36, 64}, left + length - kEnd / 2, y, kEnd, kHeight);
  fill_ = newSprite(parent, sheet, {108, 0, 36, 64}, left, y, 0, kHeight);
  handle_ = newSprite(parent, sheet, {144, 0, 64, 64}, left, y, kHandle, kHandle);
  // The whole bar takes touches, so a tap on the track moves the handle there.
  Node* catcher = newRect(parent, left + length / 2, y, length, kHandle + 16, {0, 0, 0, 0});
  catcher->touchSize = kFingertip;
  catcher->onTouch = [this, catcher](const TouchEvent& e) {
    // A press in the first moments of its screen is the rest of a double tap, not a setting.
    if (!listening_ || !input_.tappable(e.id)) return false;
    if (e.phase == TouchEvent::Phase::Began) input_.setFocus(catcher, e.id);
    if (e.phase == TouchEvent::Phase::Ended || e.phase == TouchEvent::Phase::Cancelled) input_.releaseFocus(e.id);
    return touch(e);
  };
  setValue(value);
}

// The handle stays on the bar: at 0 it touches the left end, at 100 the right end.
float Slider::handleX(int value) const { return left_ + kHandle / 2 + (length_ - kHandle) * value / 100.0f; }

void Slider::setValue(int value) {
  value_ = std::clamp(value, 0, 100);
  float x = handleX(value_);
  handle_->x = x;
  // The fill starts halfway into the left end piece and reaches the handle's centre. Sprites are
  // placed by their centre, so width and x must change together.
  float start = left_ + 18;
  fill_->width = std::max(0.0f, x - start);
  fill_->x = start + fill_->width / 2;
  fill_->visible = fill_->width > 0;
}

bool Slider::touch(const TouchEvent& e) {
  // The inverse of handleX: on a bar of 264 the handle travels 200, so a touch 51 units right of
  // its zero position gives 26. The length must be greater than kHandle.
  int v = static_cast<int>(std::lround((e.x - handleX(0)) / (length_ - kHandle) * 100));
  v = std::clamp(v, 0, 100);
  // onChange is called only when a touch alters the value, so a finger moving within one step is
  // silent, as is setValue called from outside.
  if (v != value_) {
    setValue(v);
    if (onChange) onChange(v);
  }
  return true;
}

}  // namespace kv
