#pragma once
// Widgets built from display nodes: buttons, scroll views, radio groups and sliders.
// Each owns nothing but its nodes (which its parent node owns) and a few numbers; a
// widget's listeners can be turned off and on, so a screen that leads away ignores a
// second tap.
#include "platform/clock.h"
#include "platform/display.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kv {

class Input;

// About 7 mm on a phone of 6.6 inches, the least a fingertip finds: every control takes
// touches over at least this square around its centre, whatever it draws.
inline constexpr float kFingertip = 116;

class Button {
public:
  // A rounded rectangle centred on x, y with its label.
  Button(Node* parent, const std::string& label, float x, float y, float w, float h, std::function<void()> onPress,
         float cornerRadius = 30, int fontSize = 40);
  void setListening(bool listening) { listening_ = listening; }
  bool listening() const { return listening_; }
  Node* shape() const { return shape_; }
  Node* label() const { return label_; }

private:
  Node* shape_;
  Node* label_;
  std::function<void()> onPress_;
  bool listening_ = false;
};

class ScrollView {
public:
  enum class Direction { Vertical, Horizontal };
  // A strip over (left, top, width, height) of canvas, scrolling in one direction.
  ScrollView(Node* parent, Input& input, Timers& timers, const Clock& clock, float left, float top, float width,
             float height, Direction direction);
  ~ScrollView();
  ScrollView(const ScrollView&) = delete;
  ScrollView& operator=(const ScrollView&) = delete;

  // Items go here, in content coordinates: (0, 0) is the content's first corner.
  Node* content() const { return content_; }
  // Full length of the content along the scrolling direction, margins included.
  void setContentLength(float length);
  float offset() const { return offset_; }
  void setOffset(float offset);
  float maxOffset() const;
  // The length of the part in view, along the scrolling direction.
  float viewLength() const { return viewLength_; }
  // After every change of the offset (a drag, a fling's step, a wheel notch, a set).
  std::function<void()> onScroll;
  // A tap without much movement, in content coordinates.
  std::function<void(float x, float y)> onTap;
  // A finger put down, in content coordinates: what a tap there would open can be made
  // ready while it is held (nothing is decided: it may still scroll).
  std::function<void(float x, float y)> onPress;
  // When set, a touch that sets off across the scrolling direction rather than along it
  // never scrolls, and on lifting reports how far it went (canvas units), so a list inside
  // something that pages sideways can hand the swipe on. A short one is still a tap.
  std::function<void(float dx, float dy)> onSwipeAcross;
  void setListening(bool listening);
  bool moving() const { return momentum_ != 0; }

private:
  bool touch(const TouchEvent& e);
  void startMomentum();
  void stopMomentum();
  float along(float x, float y) const { return direction_ == Direction::Vertical ? y : x; }

  Node* frame_;    // clipping group
  Node* catcher_;  // transparent rectangle that takes the touches
  Node* content_;
  Input& input_;
  Timers& timers_;
  const Clock& clock_;
  Direction direction_;
  float length_ = 0, viewLength_ = 0;
  float offset_ = 0;
  bool listening_ = false;
  // Each finger on the list drags on its own; the last one to lift flings it.
  struct Drag {
    bool dragging = false;
    bool across = false;  // set off across the direction: never drags
    float startOffset = 0;
    float lastPos = 0;
    double lastTime = 0;
    float velocity = 0;  // units per ms, for momentum
  };
  std::map<long, Drag> drags_;
  float momentum_ = 0;
  TimerId momentumTimer_ = 0;  // the one momentum timer; a new fling replaces it
  double momentumTime_ = 0;
};

// The rows of a scrolling list, in the tree only while they are in view or a row from it:
// a list of eighty teams holds about a dozen rows there, so a frame walks, fingerprints and
// draws only those. A row is built the first time it comes near the view and is kept, out
// of the tree, once it leaves, so scrolling back and forth builds and allocates nothing and
// every texture it shows stays the same. Rows are evenly spaced along the list, row i
// spanning pitch units from first + i * pitch (content coordinates); each is a group, in row
// order, that build fills. Hit tests are the list's own geometry, so a tap finds its row
// whether that row was ever built or not.
class RowWindow {
public:
  using Build = std::function<void(Node* row, int index)>;
  RowWindow(ScrollView& view, int count, float first, float pitch, Build build);
  RowWindow(const RowWindow&) = delete;
  RowWindow& operator=(const RowWindow&) = delete;
  ~RowWindow();

  // The row's group once it has been built (in view or kept aside), else null: a change to
  // what a built row shows is made there; a row not built yet shows it as build makes it.
  Node* row(int index) const {
    return index >= 0 && index < count_ ? groups_[static_cast<std::size_t>(index)] : nullptr;
  }

private:
  void update();
  ScrollView& view_;
  Node* rows_;
  int count_;
  float firstStart_, pitch_;
  Build build_;
  int first_ = 0, last_ = -1;
  std::vector<Node*> groups_;                 // every built row, in the tree or not
  std::vector<std::unique_ptr<Node>> aside_;  // the built rows out of the tree
};

// Exclusive switches drawn from a two-frame strip: first frame off, second on.
class RadioGroup {
public:
  RadioGroup(std::string sheet, float frameSize) : sheet_(std::move(sheet)), size_(frameSize) {}
  // Adds a switch centred on x, y; returns its index.
  int add(Node* parent, float x, float y);
  void select(int index);
  int selected() const { return selected_; }
  Node* button(int index) const { return buttons_[index]; }
  std::function<void(int)> onSelect;  // a press by the player
  void setListening(bool listening) { listening_ = listening; }

private:
  std::string sheet_;
  float size_;
  std::vector<Node*> buttons_;
  int selected_ = -1;
  bool listening_ = false;
};

// A horizontal slider from 0 to 100 cut from a five-frame sheet: left end, middle, right
// end, filled piece (36 x 64 each) and handle (64 x 64). It takes exactly its length: the
// handle never reaches past either end.
class Slider {
public:
  static constexpr float kHandle = 64;
  Slider(Node* parent, Input& input, const std::string& sheet, float left, float y, float length, int value);
  int value() const { return value_; }
  void setValue(int value);
  std::function<void(int)> onChange;
  void setListening(bool listening) { listening_ = listening; }
  Node* handle() const { return handle_; }

private:
  bool touch(const TouchEvent& e);
  float handleX(int value) const;
  Node* track_;
  Node* fill_;
  Node* handle_;
  Input& input_;
  float left_, length_;
  int value_ = 0;
  bool listening_ = false;
};

}  // namespace kv
