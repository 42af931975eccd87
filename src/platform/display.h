#pragma once
// The retained display list: a tree of nodes that scenes build once and then only update.
// Drawing reads it; nothing in it draws. Positions are canvas units: a group's x, y is the
// origin of its children; every other node is placed by its centre (a text by the point its
// alignment names: left edge, centre or right edge, at its vertical centre).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

enum class NodeKind { Group, Rect, RoundRect, Circle, Text, Image };
enum class Align { Left, Center, Right };

struct Bounds {
  float left = 0, top = 0, right = 0, bottom = 0;
  float centreX() const { return (left + right) / 2; }
  float centreY() const { return (top + bottom) / 2; }
  float width() const { return right - left; }
  float height() const { return bottom - top; }
  // Strictly inside: a point on the border is outside.
  bool contains(float x, float y) const { return x > left && x < right && y > top && y < bottom; }
};

struct TouchEvent {
  enum class Phase { Began, Moved, Ended, Cancelled };
  Phase phase = Phase::Began;
  float x = 0, y = 0;            // canvas units
  float xStart = 0, yStart = 0;  // where this touch began
  long id = 0;
};

struct TapEvent {
  float x = 0, y = 0;
};

// A rectangle cut from an image strip.
struct Frame {
  int x = 0, y = 0, width = 0, height = 0;
};

class Node {
public:
  explicit Node(NodeKind kind) : kind_(kind) {}
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  NodeKind kind() const { return kind_; }

  float x = 0, y = 0;
  float width = 0, height = 0;  // rects and images; measured for texts; clip size for groups
  float radius = 0;             // circles, and the corner radius of rounded rectangles
  float rotation = 0;           // degrees, clockwise on screen
  Color fill;                   // shapes and text colour
  Color stroke{0, 0, 0, 0};
  float strokeWidth = 0;
  Color tint;  // images
  float alpha = 1;
  bool visible = true;
  bool clip = false;  // a group that clips its children to (0, 0, width, height)

  // Text.
  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  void setFontSize(int size);
  int fontSize() const { return fontSize_; }
  Align align = Align::Center;

  // Image, or a frame of an image strip when frame.width > 0.
  std::string image;
  Frame frame;

  // Input. A handler returns true to consume the event.
  std::function<bool(const TouchEvent&)> onTouch;
  std::function<bool(const TapEvent&)> onTap;
  std::function<bool(float dx, float dy)> onWheel;
  // The control this text labels, for scripted taps on a label.
  Node* labelFor = nullptr;
  // The least size of the square around the node's centre that takes its touches and taps
  // (0: only the node's own box): a small control still meets a fingertip. Never drawn.
  float touchSize = 0;

  // Tree.
  Node* add(std::unique_ptr<Node> child);
  std::unique_ptr<Node> detach(Node* child);
  void removeSelf();  // the node is destroyed
  void clearChildren();
  void toFront();
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

  // Canvas coordinates.
  void canvasOrigin(float& ox, float& oy) const;  // where this node's parent places (0, 0)
  Bounds bounds() const;                          // this node's box in canvas units
  bool shownOnScreen() const;                     // visible itself and every ancestor
  float effectiveAlpha() const;

private:
  void measure();
  NodeKind kind_;
  std::string text_;
  int fontSize_ = 40;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
};

// Constructors that add the new node to a parent and hand back a pointer the parent owns.
Node* newGroup(Node* parent, float x = 0, float y = 0);
Node* newRect(Node* parent, float x, float y, float w, float h, Color fill = {});
Node* newRoundedRect(Node* parent, float x, float y, float w, float h, float cornerRadius, Color fill = {});
Node* newCircle(Node* parent, float x, float y, float r, Color fill = {});
Node* newText(Node* parent, const std::string& text, float x, float y, int size = 40, Align align = Align::Center,
              Color colour = {});
Node* newImage(Node* parent, const std::string& path, float x, float y, float w, float h);
Node* newSprite(Node* parent, const std::string& path, Frame frame, float x, float y, float w, float h);

// Measures text; installed by the font service at start-up.
using TextMeasure = std::function<void(const std::string& text, int size, float& w, float& h)>;
void setTextMeasure(TextMeasure measure);

// Called when a node is destroyed, so input focus never points at a dead node.
void setNodeDestroyedHook(std::function<void(Node*)> hook);

}  // namespace kv
