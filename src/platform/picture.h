#pragma once
// A fingerprint of what the display list would draw: every property the renderer reads, of
// every node it would visit. Two equal fingerprints mean the same picture, so a frame whose
// fingerprint did not change need not be drawn again. Walking the list costs microseconds;
// drawing it costs milliseconds.
#include "platform/display.h"

#include <cstdint>
#include <memory>
#include <span>

namespace kv {

std::uint64_t pictureFingerprint(std::span<Node* const> layers);
// The same for some nodes of one parent (a layer's backdrop).
std::uint64_t nodesFingerprint(std::span<const std::unique_ptr<Node>> nodes);
// One leaf (a shape, text or image) as drawn at (x, y) with the opacity it ends up with, inside
// the clip that `clip` stands for: a frame drawn in parts compares these, leaf by leaf, to
// find where the picture changed.
std::uint64_t placedFingerprint(const Node& leaf, float x, float y, float alpha, std::uint64_t clip);

}  // namespace kv
