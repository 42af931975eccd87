/*
 * Builds and measures a tree of display nodes in which each parent owns its children and every
 * child keeps a plain pointer back. Positions are relative to the parent, so canvas position,
 * visibility and opacity are worked out by walking up the parent links on each call. The new...
 * functions create a node, fill it in and hand it to its parent, returning a pointer that owns
 * nothing. Text size comes from an installed measuring function, or from an estimate while there
 * is none.
 */
#include "platform/display.h"

#include <algorithm>

namespace kv {

namespace {

// A function-local static is built on first use, so it is ready however early a caller comes. It
// stays empty until setTextMeasure fills it.
TextMeasure& measureFn() {
  static TextMeasure fn;
  return fn;
}

std::function<void(Node*)>& destroyedHook() {
  static std::function<void(Node*)> hook;
  return hook;
}

// Without fonts (tests that never open them) texts still get plausible bounds.
void estimate(const std::string& text, int size, float& w, float& h) {
  // Length is counted in bytes, per line. "ab\nabcd" at size 20 has longest 4 and count 2, giving
  // 44 by 46.8. A newline at the very end adds no line.
  size_t longest = 0, count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    longest = std::max(longest, end - at);
    at = end + 1;
  }
  w = longest * size * 0.55f;
  h = std::max<size_t>(count, 1) * size * 1.17f;
}

}  // namespace

void setTextMeasure(TextMeasure measure) { measureFn() = std::move(measure); }
void setNodeDestroyedHook(std::function<void(Node*)> hook) { destroyedHook() = std::move(hook); }

Node::~Node() {
  // Children go first, so the hook hears of every descendant before its ancestor, and this node's
  // own members still exist when its turn comes.
  children_.clear();
  if (destroyedHook()) destroyedHook()(this);
}

void Node::setText(const std::string& text) {
  // An unchanged text is skipped only if it has a width; a non-empty one that measured zero is
  // measured again.
  if (text == text_ && (width > 0 || text.empty())) return;
  text_ = text;
  measure();
}

void Node::setFontSize(int size) {
  fontSize_ = size;
  measure();
}

void Node::measure() {
  if (kind_ != NodeKind::Text) return;
  if (text_.empty()) {
    width = height = 0;
    return;
  }
  if (measureFn())
    measureFn()(text_, fontSize_, width, height);
  else
    estimate(text_, fontSize_, width, height);
}

// The child must not be null. It joins the end of the list, which is what toFront relies on.
Node* Node::add(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return children_.back().get();
}

// Searches direct children only and returns null for anything else. The caller now owns the node:
// dropping the result destroys it with its subtree.
std::unique_ptr<Node> Node::detach(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Node::removeSelf() {
  if (parent_) parent_->detach(this);  // the returned owner goes out of scope here
}

// Destroys whole subtrees, so plain pointers kept to any node in them dangle afterwards.
void Node::clearChildren() { children_.clear(); }

void Node::toFront() {
  if (!parent_) return;
  // The parent is copied first because detach clears parent_. Ownership passes straight from
  // detach to add, so the node is never destroyed and the hook does not run.
  Node* p = parent_;
  p->add(p->detach(this));
}

// Sums the ancestors' offsets but leaves out this node's own x and y, which bounds adds itself.
void Node::canvasOrigin(float& ox, float& oy) const {
  ox = oy = 0;
  for (const Node* p = parent_; p; p = p->parent_) {
    ox += p->x;
    oy += p->y;
  }
}

// The anchor depends on the kind: a group's x, y is its top-left corner, a circle's or box's its
// centre. Text is centred vertically and aligned sideways: 100 wide at 500, it spans 500 to 600
// for Left and 400 to 500 for Right.
Bounds Node::bounds() const {
  float ox, oy;
  canvasOrigin(ox, oy);
  float cx = ox + x, cy = oy + y;
  switch (kind_) {
    case NodeKind::Group: return {cx, cy, cx + width, cy + height};
    case NodeKind::Circle: return {cx - radius, cy - radius, cx + radius, cy + radius};
    case NodeKind::Text: {
      float left = align == Align::Left ? cx : align == Align::Right ? cx - width : cx - width / 2;
      return {left, cy - height / 2, left + width, cy + height / 2};
    }
    default: return {cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2};
  }
}

bool Node::shownOnScreen() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible) return false;
  return true;
}

// Opacities multiply up the tree: 0.5 inside a group at 0.5 gives 0.25.
float Node::effectiveAlpha() const {
  float a = 1;
  for (const Node* n = this; n; n = n->parent_) a *= n->alpha;
  return a;
}

Node* newGroup(Node* parent, float x, float y) {
  auto n = std::make_unique<Node>(NodeKind::Group);
  n->x = x;
  n->y = y;
  return parent->add(std::move(n));
}

Node* newRect(Node* parent, float x, float y, float w, float h, Color fill) {
  auto n = std::make_unique<Node>(NodeKind::Rect);
  n->x = x, n->y = y, n->width = w, n->height = h, n->fill = fill;
  return parent->add(std::move(n));
}

Node* newRoundedRect(Node* parent, float x, float y, float w, float h, float cornerRadius, Color fill) {
  auto n = std::make_unique<Node>(NodeKind::RoundRect);
  n->x = x, n->y = y, n->width = w, n->height = h, n->radius = cornerRadius, n->fill = fill;
  return parent->add(std::move(n));
}

Node* newCircle(Node* parent, float x, float y, float r, Color fill) {
  auto n = std::make_unique<Node>(NodeKind::Circle);
  n->x = x, n->y = y, n->radius = r, n->fill = fill;
  return parent->add(std::move(n));
}

Node* newText(Node* parent, const std::string& text, float x, float y, int size, Align align, Color colour) {
  auto n = std::make_unique<Node>(NodeKind::Text);
  n->x = x, n->y = y, n->align = align, n->fill = colour;
  // The size is set while the text is still empty, so setText measures once, at the final size.
  n->setFontSize(size);
  n->setText(text);
  return parent->add(std::move(n));
}

Node* newImage(Node* parent, const std::string& path, float x, float y, float w, float h) {
  auto n = std::make_unique<Node>(NodeKind::Image);
  n->image = path;
  n->x = x, n->y = y, n->width = w, n->height = h;
  return parent->add(std::move(n));
}

Node* newSprite(Node* parent, const std::string& path, Frame frame, float x, float y, float w, float h) {
  Node* n = newImage(parent, path, x, y, w, h);
  n->frame = frame;
  return n;
}

}  // namespace kv
