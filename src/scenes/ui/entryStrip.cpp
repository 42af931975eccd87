/*
 * Lays out venue or ball samples in a sideways scroll view and keeps track of the chosen one. The
 * constructor makes one entry per catalogue item in the same order, so a single index serves
 * items_, entries_ and selected_. Entries count as available until refreshLocks has read the
 * progress record, so call it before taps are let in. A tap is tested against each entry and ends
 * in a selection, a notice for a locked entry or nothing, after which the label colours are
 * painted afresh.
 */
#include "scenes/ui/entryStrip.h"

#include "app/progress.h"
#include "match/vectors.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "scenes/ui/look.h"
#include "scenes/unlockable/lockedNotices.h"

namespace kv::ui {

namespace {

constexpr float kEntrySpacing = 400;
constexpr float kLabelDrop = 200;  // from the image's centre to its label
constexpr float kBallMargin = 100;

constexpr float kVenueW = 150, kVenueH = 250;
constexpr float kVenueOutline = 4;
constexpr Color kVenueOutlineColour{1, 1, 1, 0.25f};
constexpr Color kVenueLock{0, 0, 0, 0.75f};

constexpr float kBallSize = 195;
constexpr float kBallHitRadius = 98;
constexpr const char* kBallLock = "Images/Balls/locked.png";
constexpr float kBallLockSize = 200;
constexpr float kBallLockAlpha = 0.8f;

// A locked venue wears the locked ball's padlock over its dark cover.
constexpr float kVenueLockSize = 130;

constexpr float kRandomAlpha = 0.75f;

// A label with its plate fits its slot with this much free between neighbours.
constexpr float kLabelGap = 24;
// Text and plate margins together take at most 376 of the 400 units, which leaves 24 between
// neighbouring plates.
constexpr float kLabelWidth = kEntrySpacing - 2 * kLabelPlateMarginX - kLabelGap;

}  // namespace

EntryStrip::EntryStrip(Node* parent, Services& s, StripKind kind)
    : services_(s),
      kind_(kind),
      items_(kind == StripKind::Venue ? std::span<const PickerItem>(kVenues) : std::span<const PickerItem>(kBalls)) {
  float height = kHeight - kHeaderHeight;
  scroll_ = std::make_unique<ScrollView>(parent, s.input, s.timers, s.clock, 0, kHeaderHeight, kWidth, height,
                                         ScrollView::Direction::Horizontal);
  Node* content = scroll_->content();
  float margin = kind == StripKind::Ball ? kBallMargin : 0;
  float y = height / 2;
  for (size_t i = 0; i < items_.size(); ++i) {
    const PickerItem& item = items_[i];
    // Centres stand in the middle of their slots: venues at 200, 600 and 1000, balls at 300, 700
    // and 1100 because of their margin.
    float x = margin + kEntrySpacing * (static_cast<float>(i) + 0.5f);
    Entry e;
    if (kind == StripKind::Venue) {
      e.image = newImage(content, fieldSamplePath(item.value), x, y, kVenueW, kVenueH);
      Node* outline = newRect(content, x, y, kVenueW, kVenueH, {0, 0, 0, 0});
      outline->stroke = kVenueOutlineColour;
      outline->strokeWidth = kVenueOutline;
      // The dark cover and the padlock share a group, so one visible flag switches both, as it
      // does for a ball's single image.
      e.lockMark = newGroup(content);
      newRect(e.lockMark, x, y, kVenueW, kVenueH, kVenueLock);
      newImage(e.lockMark, kBallLock, x, y, kVenueLockSize, kVenueLockSize)->alpha = kBallLockAlpha;
    } else {
      e.image = newImage(content, ballImagePath(item.value), x, y, kBallSize, kBallSize);
      e.lockMark = newImage(content, kBallLock, x, y, kBallLockSize, kBallLockSize);
      e.lockMark->alpha = kBallLockAlpha;
    }
    if (item.value == kRandomChoice) e.image->alpha = kRandomAlpha;
    e.label = newText(content, std::string(item.label), x, y + kLabelDrop, 40, Align::Center, kWhite);
    // Must come before plateUnder, which takes the plate's size from the text as it is at that
    // moment.
    fitWidth(e.label, kLabelWidth);
    e.plate = plateUnder(e.label);
    e.lockMark->visible = false;
    entries_.push_back(e);
  }
  // The margin counts at both ends: five balls make 2 * 100 + 5 * 400 = 2200.
  scroll_->setContentLength(2 * margin + kEntrySpacing * static_cast<float>(items_.size()));
  // The callback holds this, so the strip must not be moved while the scroll view can report taps.
  scroll_->onTap = [this](float x, float y) { tap(x, y); };
}

// Leaves the selection alone: a chosen entry that turns out locked stays selected, so callers have
// to ask available() as well.
void EntryStrip::refreshLocks(const Json& progress) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    int entry = static_cast<int>(i);
    bool open = kind_ == StripKind::Venue ? venueAvailable(progress, entry) : ballAvailable(progress, entry);
    entries_[i].available = open;
    entries_[i].lockMark->visible = !open;
    entries_[i].label->visible = open;
    entries_[i].plate->visible = open;
  }
}

// Locks are not looked at, so a locked entry can be selected this way. If two items had the same
// value, the later one would win.
void EntryStrip::selectValue(std::string_view value) {
  selected_ = -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].value == value) selected_ = static_cast<int>(i);
  paintLabels();
}

std::string EntryStrip::selectedValue() const {
  return selected_ < 0 ? std::string() : std::string(items_[static_cast<size_t>(selected_)].value);
}

// A ball is hit strictly within its radius, so a tap exactly 98 units from the centre misses. For
// a venue, a test that gives no answer counts as a miss.
bool EntryStrip::imageHit(const Entry& e, float x, float y) const {
  if (kind_ == StripKind::Ball) return distance(Vec2{x, y}, Vec2{e.image->x, e.image->y}) < kBallHitRadius;
  return isInsideRectangle(Vec2{x, y}, Area{e.image->x, e.image->y, e.image->width, e.image->height}).value_or(false);
}

// Tests every entry without stopping at the first hit, so with overlapping areas the last
// available one is selected. A locked entry answers on its image only, since its label is hidden.
void EntryStrip::tap(float x, float y) {
  if (onAnyTap) onAnyTap();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    // The tap and the image positions are in the content's coordinates, so the label's bounds are
    // brought there too, however far the strip is scrolled.
    Bounds b = boundsIn(e.label, scroll_->content());
    bool labelHit =
        isInsideRectangle(Vec2{x, y}, Area{b.centreX(), b.centreY(), b.width(), b.height()}).value_or(false);
    bool image = imageHit(e, x, y);
    if ((image || labelHit) && e.available) {
      playSelectionSound(services_);
      selected_ = static_cast<int>(i);
    } else if (image && onLockedTap) {
      // A rule that has no notice leaves the tap without effect.
      if (std::optional<SceneName> notice = lockedNoticeOf(items_[i].rule)) onLockedTap(*notice);
    }
  }
  paintLabels();
}

void EntryStrip::paintLabels() {
  for (size_t i = 0; i < entries_.size(); ++i)
    entries_[i].label->fill = static_cast<int>(i) == selected_ ? kRed : kWhite;
}

}  // namespace kv::ui
