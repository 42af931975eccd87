/*
 * Draws illustration motifs by layering fills, so within a motif the order of the calls decides
 * what covers what. Two backgrounds compute a colour for the whole canvas from the position, and
 * the rest build shapes and fill them. Sizes scale with a parameter of the motif, except for the
 * scattered pieces, whose sizes are random within fixed ranges. Drawing y grows downwards, so code
 * that thinks in heights negates it.
 */
#include "scenery.h"

#include <cmath>

#include "noise.h"

namespace kv::assetgen {

namespace {

// The colour depends on x alone, so parts sharing one box share one vertical highlight. The lambda
// copies the metal, which matters because trophy passes a temporary. The box must have a width
// above zero.
auto metalPaint(const Metal& m, Box box) {
  // Polished metal: a bright band left of centre, darker towards both sides.
  return [=](Vec2 p) {
    const float t = clamp01((p.x - box.x0) / (box.x1 - box.x0));
    const float band = std::exp(-std::pow((t - 0.35f) / 0.16f, 2.0f));
    // The dark share grows to 1 at the right edge but to just 0.4 at the left: at t = 0.1 it is
    // (0.2 - 0.1) * 2 = 0.2.
    const Rgba side = mix(m.mid, m.dark, smoothstep(0.45f, 1.0f, t) + (t < 0.2f ? (0.2f - t) * 2 : 0));
    return mix(side, m.light, band * 0.85f);
  };
}

}  // namespace

void verticalGradient(Canvas& canvas, Rgba top, Rgba bottom) {
  const float h = canvas.height() / canvas.pixelsPerUnit();
  canvas.paintAll([&](Vec2 p) { return mix(top, bottom, clamp01(p.y / h)); });
}

void sunburst(Canvas& canvas, Vec2 centre, int rays, float reach, Rgba colour) {
  canvas.paintAll([&](Vec2 p) {
    const Vec2 d = p - centre;
    const float a = std::atan2(d.y, d.x);
    // One sine period makes one ray and one equally wide gap. A whole number of rays keeps the
    // pattern continuous where atan2 jumps from pi to -pi.
    const float ray = smoothstep(-0.15f, 0.15f, std::sin(a * rays));
    const float fade = 1 - smoothstep(0, reach, length(d));
    return withAlpha(colour, colour.a * ray * fade);
  });
}

void confetti(Canvas& canvas, std::uint64_t seed, int count, Box area) {
  static constexpr Rgba kColours[] = {hex(0xf94144), hex(0xf9c74f), hex(0x90be6d), hex(0x43aa8b),
                                      hex(0x577590), hex(0xf3722c), hex(0xffffff), hex(0xb5179e)};
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // Braces evaluate left to right, so x is drawn before y. Reordering the random draws changes
    // the picture a seed gives.
    const Vec2 c{rng.range(area.x0, area.x1), rng.range(area.y0, area.y1)};
    // Half a turn covers the possible looks of a rectangle.
    const float a = rng.range(0, kPi), w = rng.range(8, 16), h = rng.range(14, 28);
    const Vec2 u = rotated({w / 2, 0}, a), v = rotated({0, h / 2}, a);
    const Rgba colour = kColours[rng.below(static_cast<int>(std::size(kColours)))];
    fill(canvas, Polygon{{c - u - v, c + u - v, c + u + v, c - u + v}}, shade(colour, rng.range(0.8f, 1.1f)));
  }
}

void sparkles(Canvas& canvas, std::uint64_t seed, int count, Box area, Rgba colour) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const Vec2 c{rng.range(area.x0, area.x1), rng.range(area.y0, area.y1)};
    const float r = rng.range(10, 28);
    // The glow fades out at 0.8 r + 0.6 r = 1.4 r, beyond the star drawn over it.
    fill(canvas, Circle{c, r * 0.8f}, withAlpha(colour, 0.2f), r * 0.6f);
    fill(canvas, star(c, r, r * 0.18f, 4), colour);
  }
}

void trophy(Canvas& canvas, Vec2 base, float size, const Metal& metal) {
  const float s = size / 100;
  // Maps a layout of 100 units height, with y upwards from the base, to the canvas: at(0, 100)
  // lies `size` above the base.
  auto at = [&](float x, float y) { return base + Vec2{x * s, -y * s}; };
  const Box cupBox{base.x - 34 * s, base.y - 100 * s, base.x + 34 * s, base.y - 45 * s};
  const auto paint = metalPaint(metal, cupBox);
  const auto darkPaint = metalPaint({metal.mid, metal.dark, shade(metal.dark, 0.7f)}, cupBox);
  groundShadow(canvas, base + Vec2{0, 2 * s}, 70 * s);
  // Handles behind the bowl.
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 c = at(side * 33, 84);
    // Keeps the ring's outer half. At height 84 the bowl's wall is at t = 1/3, x = 34 - 10/9 =
    // 32.9, so the handle starts right at the wall.
    fill(canvas, intersect(ring(c, 13 * s, 6 * s), HalfPlane{c, {-side, 0}}), darkPaint);
  }
  // Bowl: a wide top narrowing to the stem.
  std::vector<Vec2> bowl;
  // Down the left wall and back up the right one, so the points form a single outline that does
  // not cross itself.
  for (int i = 0; i <= 20; ++i) {
    const float t = i / 20.0f;
    bowl.push_back(at(-34 + 10 * t * t, 100 - 48 * t));
  }
  for (int i = 20; i >= 0; --i) {
    const float t = i / 20.0f;
    bowl.push_back(at(34 - 10 * t * t, 100 - 48 * t));
  }
  fill(canvas, Polygon{bowl}, paint);
  fill(canvas, Ellipse{at(0, 100), {34 * s, 5 * s}}, darkPaint);
  fill(canvas, Ellipse{at(0, 100), {30 * s, 3.2f * s}}, withAlpha(metal.dark, 0.9f));
  // Stem, knot and foot.
  fill(canvas, Polygon{{at(-6, 54), at(6, 54), at(4, 24), at(-4, 24)}}, paint);
  fill(canvas, Ellipse{at(0, 38), {10 * s, 5 * s}}, paint);
  // Reaches up to 26 and so covers the stem's end at 24; its lower edge meets the foot at 16.
  fill(canvas, RoundRect{{base.x - 20 * s, base.y - 26 * s, base.x + 20 * s, base.y - 16 * s}, 3 * s}, paint);
  fill(canvas, RoundRect{{base.x - 27 * s, base.y - 16 * s, base.x + 27 * s, base.y}, 3 * s}, darkPaint);
  fill(canvas, RoundRect{{base.x - 16 * s, base.y - 12 * s, base.x + 16 * s, base.y - 4 * s}, 2 * s},
       withAlpha(metal.light, 0.55f));
  fill(canvas, star(at(0, 78), 11 * s, 4.5f * s), withAlpha(metal.light, 0.8f));
}

void medal(Canvas& canvas, Vec2 centre, float radius, const Metal& metal, Rgba ribbonA, Rgba ribbonB) {
  const float r = radius;
  // Two ribbon tails meeting behind the disc.
  const Vec2 top = centre - Vec2{0, r * 0.6f};
  // The tails cross between -0.2 r and 0.2 r, with the second on top. Their lower ends lie inside
  // the disc, which must be drawn after them.
  fill(canvas,
       Polygon{{top + Vec2{-r * 1.05f, -r * 2.3f}, top + Vec2{-r * 0.35f, -r * 2.3f}, top + Vec2{r * 0.2f, 0},
                top + Vec2{-r * 0.45f, 0}}},
       ribbonA);
  fill(canvas,
       Polygon{{top + Vec2{r * 1.05f, -r * 2.3f}, top + Vec2{r * 0.35f, -r * 2.3f}, top + Vec2{-r * 0.2f, 0},
                top + Vec2{r * 0.45f, 0}}},
       ribbonB);
  fill(canvas, Circle{centre + Vec2{r * 0.05f, r * 0.08f}, r}, grey(0, 0.35f), r * 0.08f);
  fill(canvas, Circle{centre, r},
       radialGradient(centre - Vec2{r * 0.4f, r * 0.45f}, r * 1.7f, metal.light, metal.dark));
  fill(canvas, ring(centre, r * 0.8f, r * 0.05f), withAlpha(metal.dark, 0.7f));
  // Its light centre is at the lower right, opposite to that of the disc below, so the face looks
  // sunken.
  fill(canvas, Circle{centre, r * 0.76f},
       radialGradient(centre + Vec2{r * 0.3f, r * 0.35f}, r * 1.3f, metal.light, metal.mid));
  fill(canvas, shifted(star(centre, r * 0.45f, r * 0.19f), {r * 0.03f, r * 0.04f}), withAlpha(metal.dark, 0.6f));
  fill(canvas, star(centre, r * 0.45f, r * 0.19f), metal.light);
  fill(canvas, Ellipse{centre - Vec2{r * 0.35f, r * 0.45f}, {r * 0.3f, r * 0.15f}}, grey(1, 0.35f), r * 0.12f);
}

void blockArrow(Canvas& canvas, Vec2 centre, float height, bool up, Rgba light, Rgba dark) {
  // The points and the gradient go through p, so the tip stays light in both directions; the
  // shadow's offset does not and falls to the lower right either way.
  const float d = up ? -1 : 1;  // direction of the tip along y
  const float h = height / 2, w = height * 0.5f, shaft = height * 0.22f;
  auto p = [&](float x, float y) { return centre + Vec2{x, y * d}; };
  const Polygon arrow{{p(0, h), p(w, 0), p(shaft, 0), p(shaft, -h), p(-shaft, -h), p(-shaft, 0), p(-w, 0)}};
  fill(canvas, shifted(arrow, {height * 0.03f, height * 0.04f}), grey(0, 0.35f), height * 0.03f);
  fill(canvas, arrow, linearGradient(p(0, h), p(0, -h), light, dark));
  fill(canvas, outline(arrow, height * 0.03f), grey(1, 0.9f));
}

void groundShadow(Canvas& canvas, Vec2 centre, float width) {
  // The width serves as the horizontal radius, so the ellipse spans twice that value.
  fill(canvas, Ellipse{centre, {width, width * 0.16f}}, grey(0, 0.35f), width * 0.2f);
}

}  // namespace kv::assetgen
