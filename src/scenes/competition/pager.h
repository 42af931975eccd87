#pragma once
// Pages side by side one screen width apart, one on view at a time: the tournament's group
// tables and the league's divisions. Arrows near the edges show where another page lies;
// a tap below the header near an edge (x > 962 or x < 118) pages there, except on the
// controls kept clear (the screen's buttons), and the pages slide one screen width in 30
// steps of 36 units. The header title changes at once. Build the pages' content first, then
// raise() the arrows and the edge taps over it, then the screen's buttons, kept clear.
// Touches pass through to the pages (a page may be a scrolling list); only taps stop here.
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
  // A tap on this node's box never pages.
  void keepClear(const Node* node) { clear_.push_back(node); }
  // A tap at a canvas point: pages when it lies at an edge below the header and off the
  // controls kept clear; true when it paged.
  bool tap(float x, float y);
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

  Services& services_;
  Node* strip_;
  Node* catcher_;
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
