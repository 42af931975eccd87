#pragma once
// Pages side by side one screen width apart, one on view at a time: the tournament's group
// tables and the league's divisions. Arrows near the edges, each on a dark plate so it
// reads over any picture, show where another page lies, and a tap near an edge (x > 962 or
// x < 118) pages there: beside the table, below the header (the group panels and the
// division lists), except on what is kept clear (a panel, the screen's buttons); the
// arrows stand 50 units above the screen's vertical centre. A sideways swipe
// over the page pages too: towards the left for the next page, towards the right for the
// previous one. The pages slide one screen width in 30 steps of 36 units; the header title
// changes at once. Build the pages' content first, then raise() the arrows and the edge
// taps over it, then the screen's buttons, kept clear. Touches that nothing on a page takes
// are the pager's own swipes; a page that is a scrolling list hands its sideways swipes on
// through swipeFrom().
#include "platform/services.h"
#include "platform/widgets.h"

#include <functional>
#include <string>
#include <vector>

namespace kv::ui {

inline constexpr float kPageEdgeRight = 962, kPageEdgeLeft = 118;
inline constexpr int kSlideSteps = 30;
inline constexpr double kSlideStepMs = 220.0 / 30.0;
inline constexpr float kSlideStep = 36;
// A swipe pages when it travels this far sideways, and twice as far sideways as up or down.
inline constexpr float kSwipeDistance = 120;

class Pager {
public:
  // pages groups are made under parent, page i at x = 1080 (i - onView); titleOf(i) is the
  // header text while page i is on view.
  Pager(Node* parent, Services& s, int pages, int onView, Node* title, std::function<std::string(int)> titleOf);
  ~Pager();
  Pager(const Pager&) = delete;
  Pager& operator=(const Pager&) = delete;

  // Page i's group; its content is placed as if the page were on view.
  Node* page(int i) const { return pages_[static_cast<size_t>(i)]; }
  int pages() const { return static_cast<int>(pages_.size()); }
  int onView() const { return onView_; }
  // A tap on this node's box never pages (the table panel, the buttons).
  void keepClear(const Node* node) { clear_.push_back(node); }
  // A tap at a canvas point: pages when it lies at an edge where the taps count and off
  // the controls kept clear; true when it paged.
  bool tap(float x, float y);
  // A finger that lifted this far (canvas units) from where it went down: pages when it
  // is a sideways swipe; true when it paged.
  bool swipe(float dx, float dy);
  // Hands the list's sideways swipes to this pager.
  void swipeFrom(ScrollView& list);
  void next();
  void previous();
  // Puts the arrows and the taps at the edges on top of everything built so far.
  void raise();
  void setListening(bool listening) { listening_ = listening; }
  bool sliding() const { return slideTimer_ != 0; }

private:
  void go(int page);
  void place();
  void finishSlide();
  bool touch(const TouchEvent& e);

  Services& services_;
  Node* swipeCatcher_;  // beneath the pages: touches nothing on them takes
  Node* strip_;
  Node* catcher_;
  Node* leftPlate_;
  Node* rightPlate_;
  Node* leftArrow_;
  Node* rightArrow_;
  Node* title_;
  std::function<std::string(int)> titleOf_;
  std::vector<Node*> pages_;
  std::vector<const Node*> clear_;
  int onView_;
  bool listening_ = false;
  TimerId slideTimer_ = 0;
  float slideTarget_ = 0;
};

}  // namespace kv::ui
