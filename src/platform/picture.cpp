#include "platform/picture.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace kv {

namespace {

// FNV-1a over 64-bit words: fast, and good enough that a changed picture is never missed
// in practice.
struct Hash {
  std::uint64_t value = 1469598103934665603ull;
  void add(std::uint64_t word) {
    value ^= word;
    value *= 1099511628211ull;
  }
  void add(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);  // std::bit_cast is missing from the browser build's library
    add(static_cast<std::uint64_t>(bits));
  }
  void add(Color c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  void add(std::string_view s) {
    add(static_cast<std::uint64_t>(s.size()));
    for (unsigned char ch : s) {
      value ^= ch;
      value *= 1099511628211ull;
    }
  }
};

// What a leaf (a shape, text or image) shows, apart from where.
void addLook(Hash& h, const Node& n) {
  switch (n.kind()) {
    case NodeKind::Text:
      h.add(std::string_view(n.text()));
      h.add(static_cast<std::uint64_t>(n.fontSize()));
      h.add(static_cast<std::uint64_t>(n.align));
      h.add(n.width);
      h.add(n.height);
      h.add(n.fill);
      h.add(n.rotation);
      return;
    case NodeKind::Image:
      h.add(std::string_view(n.image));
      h.add(n.width);
      h.add(n.height);
      h.add(n.rotation);
      h.add(n.tint);
      h.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(n.frame.x)) << 32 |
            static_cast<std::uint32_t>(n.frame.y));
      h.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(n.frame.width)) << 32 |
            static_cast<std::uint32_t>(n.frame.height));
      return;
    default:  // shapes
      h.add(n.width);
      h.add(n.height);
      h.add(n.radius);
      h.add(n.fill);
      h.add(n.stroke);
      h.add(n.strokeWidth);
      return;
  }
}

void addNode(Hash& h, const Node& n) {
  // Identity too: the same values on another node (a row scrolled into another's place)
  // are still drawn the same, but a node replaced by another is a change worth drawing.
  h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&n)));
  if (!n.visible || n.alpha <= 0.001f) {
    h.add(std::uint64_t{0});
    return;
  }
  h.add(static_cast<std::uint64_t>(n.kind()));
  h.add(n.x);
  h.add(n.y);
  h.add(n.alpha);
  if (n.kind() == NodeKind::Group) {
    h.add(static_cast<std::uint64_t>(n.clip));
    if (n.clip) {
      h.add(n.width);
      h.add(n.height);
    }
    h.add(static_cast<std::uint64_t>(n.children().size()));
    for (const auto& child : n.children()) addNode(h, *child);
    return;
  }
  addLook(h, n);
}

}  // namespace

std::uint64_t pictureFingerprint(std::span<Node* const> layers) {
  Hash h;
  h.add(static_cast<std::uint64_t>(layers.size()));
  for (const Node* layer : layers) addNode(h, *layer);
  return h.value;
}

}  // namespace kv

namespace kv {

std::uint64_t placedFingerprint(const Node& leaf, float x, float y, float alpha, std::uint64_t clip) {
  Hash h;
  h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&leaf)));
  h.add(static_cast<std::uint64_t>(leaf.kind()));
  h.add(x);
  h.add(y);
  h.add(alpha);
  h.add(clip);
  addLook(h, leaf);
  return h.value;
}

std::uint64_t nodesFingerprint(std::span<const std::unique_ptr<Node>> nodes) {
  Hash h;
  h.add(static_cast<std::uint64_t>(nodes.size()));
  for (const auto& node : nodes) addNode(h, *node);
  return h.value;
}

}  // namespace kv
