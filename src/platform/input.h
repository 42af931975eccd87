#pragma once
// Touches and taps for the display list. A touch goes to the topmost node under it that
// has a touch handler and consumes it, or, once a node has taken the focus of that touch,
// straight to that node for its later phases. A touch that ends close to where it began
// is also a tap, delivered only when the tree that receives input is still the one the
// touch began in: a touch that opened a notice or led to another screen never taps that
// notice or screen as well. Nor does a touch that began in the first moments of a screen
// (or an overlay) on view: the second tap of a double tap never acts on the screen the
// first one opened. The mouse is one finger; coordinates are canvas units. Points that are
// not finite never get past here, from a script or a device alike.
#include "platform/display.h"

#include <functional>
#include <map>

namespace kv {

class Input {
public:
  // How far a finger may wander and still tap.
  static constexpr float kTapSlop = 20;
  // How long a screen just come on view takes no taps. A double tap's second press comes
  // within about 300 ms of the first one's lift (the lift that changed the screen), so a
  // touch beginning inside this wait is the rest of a double tap; a tap meant for what the
  // new screen shows needs the player to see it first, which takes longer.
  static constexpr double kTapHoldMs = 300;

  // The milliseconds the hold is measured in (real time in a window, the virtual clock
  // headless); without one taps are never held.
  void setClock(std::function<double()> now) { now_ = std::move(now); }
  // The tree that receives input changed (a screen or an overlay came on view, or an
  // overlay went): taps wait kTapHoldMs from now.
  void holdTaps();
  // Whether a touch beginning now could tap.
  bool takesTaps() const;
  // Whether this touch began once taps were taken: controls that tell a tap from their own
  // touches (lists, sliders) ask it.
  bool tappable(long id) const;

  // The tree that receives input: the modal overlay when one is up, else the scene.
  void setRoot(std::function<Node*()> root) { root_ = std::move(root); }
  void touch(TouchEvent::Phase phase, float x, float y, long id);
  void wheel(float x, float y, float dx, float dy);
  void setFocus(Node* node, long id);
  void releaseFocus(long id);
  // A destroyed node loses every focus it held.
  void forget(Node* node);
  bool touching() const { return !touches_.empty(); }
  // Every touch still down is cancelled where it last was (the page or window went away,
  // and its lifts will never come).
  void cancelAll();

  // Topmost node under the point whose handler accepts, in drawing order reversed.
  static bool dispatch(Node* node, float x, float y, const std::function<bool(Node*)>& handler);

private:
  struct Active {
    float xStart = 0, yStart = 0;
    float xLast = 0, yLast = 0;
    Node* focus = nullptr;
    Node* root = nullptr;  // the tree that received input when the touch began
    bool tappable = true;  // it began after the hold of a screen just come on view
  };
  std::function<double()> now_;
  double tapsFrom_ = 0;
  std::function<Node*()> root_;
  std::map<long, Active> touches_;
};

}  // namespace kv
