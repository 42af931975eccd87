#pragma once
// Motifs of the illustrations: rays, confetti, sparkles, cups, medals, arrows.

#include <cstdint>

#include "motifs.h"

namespace kv::assetgen {

struct Metal {
  Rgba light, mid, dark;
};
inline constexpr Metal kGold{hex(0xfff0a0), hex(0xf0b429), hex(0x9a6508)};
inline constexpr Metal kSilver{hex(0xffffff), hex(0xc9ced6), hex(0x6f7783)};
inline constexpr Metal kBronze{hex(0xffd2a1), hex(0xc7783a), hex(0x6e3b14)};

// A vertical background gradient from top to bottom colour.
void verticalGradient(Canvas& canvas, Rgba top, Rgba bottom);
// Alternating light rays from a centre, fading out by `reach`.
void sunburst(Canvas& canvas, Vec2 centre, int rays, float reach, Rgba colour);
void confetti(Canvas& canvas, std::uint64_t seed, int count, Box area);
void sparkles(Canvas& canvas, std::uint64_t seed, int count, Box area, Rgba colour);
// A cup about `size` tall standing with its foot's bottom at `base`.
void trophy(Canvas& canvas, Vec2 base, float size, const Metal& metal);
// A medal on a ribbon, the disc centred at `centre`.
void medal(Canvas& canvas, Vec2 centre, float radius, const Metal& metal, Rgba ribbonA, Rgba ribbonB);
// A block arrow pointing up (`up`) or down, centred at `centre`.
void blockArrow(Canvas& canvas, Vec2 centre, float height, bool up, Rgba light, Rgba dark);
// A soft shadow ellipse on the ground.
void groundShadow(Canvas& canvas, Vec2 centre, float width);

}  // namespace kv::assetgen
