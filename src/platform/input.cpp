#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv {

namespace {

// Whether x, y falls on the node, or within its touch size around its centre.
bool under(const Node& node, float x, float y) {
  Bounds b = node.bounds();
  const float reach = node.touchSize / 2;
  if (node.kind() == NodeKind::Circle)
    return std::hypot(x - b.centreX(), y - b.centreY()) < std::max(node.radius, reach);
  const float cx = b.centreX(), cy = b.centreY();
  b.left = std::min(b.left, cx - reach);
  b.right = std::max(b.right, cx + reach);
  b.top = std::min(b.top, cy - reach);
  b.bottom = std::max(b.bottom, cy + reach);
  return b.contains(x, y);
}

}  // namespace

bool Input::dispatch(Node* node, float x, float y, const std::function<bool(Node*)>& handler) {
  if (!node || !node->visible) return false;
  if (node->kind() == NodeKind::Group && node->clip && !node->bounds().contains(x, y)) return false;
  auto& kids = node->children();
  for (size_t i = kids.size(); i-- > 0;)
    if (dispatch(kids[i].get(), x, y, handler)) return true;
  return under(*node, x, y) && handler(node);
}

void Input::touch(TouchEvent::Phase phase, float x, float y, long id) {
  using Phase = TouchEvent::Phase;
  // A point that is not finite would turn a held player's launch, and with it every body
  // of the world, into NaN. Such a touch does not begin or move; one that ends there is
  // cancelled where it last was, so nothing stays held.
  const bool finite = std::isfinite(x) && std::isfinite(y);
  if (!finite && phase != Phase::Ended && phase != Phase::Cancelled) return;
  if (phase == Phase::Began) touches_[id] = {x, y, x, y, nullptr, root_ ? root_() : nullptr, takesTaps()};
  auto it = touches_.find(id);
  if (it == touches_.end()) return;  // moves of a touch that began before we listened
  if (!finite) {
    phase = Phase::Cancelled;
    x = it->second.xLast;
    y = it->second.yLast;
  }
  it->second.xLast = x;
  it->second.yLast = y;
  TouchEvent event{phase, x, y, it->second.xStart, it->second.yStart, id};
  if (Node* focus = it->second.focus) {
    if (focus->onTouch) focus->onTouch(event);
  } else if (root_) {
    dispatch(root_(), x, y, [&](Node* n) { return n->onTouch && n->onTouch(event); });
  }
  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    auto ended = touches_.find(id);  // a handler may have changed the map
    bool tap = phase == Phase::Ended && ended != touches_.end() && ended->second.tappable && root_ &&
               ended->second.root == root_() &&
               std::hypot(x - ended->second.xStart, y - ended->second.yStart) < kTapSlop;
    touches_.erase(id);
    if (tap) {
      TapEvent t{x, y};
      dispatch(root_(), x, y, [&](Node* n) { return n->onTap && n->onTap(t); });
    }
  }
}

void Input::holdTaps() {
  if (now_) tapsFrom_ = now_() + kTapHoldMs;
}

bool Input::takesTaps() const { return !now_ || now_() + 1e-6 >= tapsFrom_; }

bool Input::tappable(long id) const {
  auto it = touches_.find(id);
  return it == touches_.end() || it->second.tappable;
}

void Input::cancelAll() {
  std::vector<long> ids;
  for (const auto& [id, t] : touches_) ids.push_back(id);
  for (long id : ids) {
    auto it = touches_.find(id);  // a handler may have ended others meanwhile
    if (it != touches_.end()) touch(TouchEvent::Phase::Cancelled, it->second.xLast, it->second.yLast, id);
  }
}

void Input::wheel(float x, float y, float dx, float dy) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  if (root_) dispatch(root_(), x, y, [&](Node* n) { return n->onWheel && n->onWheel(dx, dy); });
}

void Input::setFocus(Node* node, long id) {
  auto it = touches_.find(id);
  if (it != touches_.end()) it->second.focus = node;
}

void Input::releaseFocus(long id) {
  auto it = touches_.find(id);
  if (it != touches_.end()) it->second.focus = nullptr;
}

void Input::forget(Node* node) {
  for (auto& [id, t] : touches_)
    if (t.focus == node) t.focus = nullptr;
}

}  // namespace kv
