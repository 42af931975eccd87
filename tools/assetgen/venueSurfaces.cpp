// The look of each venue: a surface texture, then the shared markings in the venue's own paint.

#include <cmath>

#include "match/pitchGeometry.h"
#include "motifs.h"
#include "noise.h"
#include "pitchMarkings.h"
#include "venues.h"

namespace kv::assetgen {

namespace pg = kv::pitch;

namespace {

// Per-unit speckle in -1..1 that does not blur with scale.
float grain(Vec2 p, std::uint32_t seed) {
  return hashUnit(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), seed) * 2 - 1;
}

Rgba varied(Rgba c, float f) { return shade(c, 1 + f); }

// Worn paint: patches where the paint has gone and a rough edge.
MarkingStyle::Texture wornPaint(std::uint32_t seed, float amount) {
  // Captures by value because the returned function is stored in a style and called after
  // wornPaint has returned.
  return [=](Rgba paint, Vec2 p, float depth) {
    const float patches = smoothstep(0.62f - amount, 0.5f - amount, fbm(p.x, p.y, 45, 3, seed));
    const float rough = 0.8f + 0.2f * grain(p, seed + 7);
    const float edge = smoothstep(0, 2.5f, depth) * 0.25f + 0.75f;
    // Wear lowers only the alpha, so the ground shows through. Where a patch is complete 15% of
    // the paint is left; grain then scales that by 0.6 to 1, and the rim of a line starts at 0.75
    // and reaches full strength 2.5 units in.
    return withAlpha(paint, paint.a * (1 - patches * 0.85f) * rough * edge);
  };
}

// Grass with a mowing pattern: `pattern` gives a value near -1 or 1 that picks the light or dark cut.
template <class Pattern>
void paintGrass(Canvas& canvas, std::uint32_t seed, Pattern pattern) {
  const Rgba light = hex(0x5aa84a), dark = hex(0x3f8a38);
  canvas.paintAll([&](Vec2 p) {
    // Anything beyond -1 or 1 saturates, so a pattern scaled well past that range gives flat
    // stripes with a narrow soft edge rather than a gradual wave.
    const float cut = smoothstep(-1, 1, pattern(p));
    Rgba c = mix(dark, light, cut);
    c = varied(c, 0.12f * (fbm(p.x, p.y, 140, 3, seed) - 0.5f));
    // Blades: fine streaks along the mowing direction.
    c = varied(c, 0.08f * (hashUnit(static_cast<int>(p.x), static_cast<int>(p.y / 4), seed + 1) - 0.5f));
    c = varied(c, 0.05f * grain(p, seed + 2));
    if (!insidePitch(p)) c = shade(c, 0.9f);
    return c;
  });
}

MarkingStyle chalk() {
  MarkingStyle s{.lines = hex(0xf4f6f0, 0.95f), .circles = hex(0xf4f6f0, 0.95f)};
  // Grain moves the alpha between 0.76 and 1 times the paint's own, so specks of grass show
  // through the lines.
  s.texture = [](Rgba paint, Vec2 p, float) { return withAlpha(paint, paint.a * (0.88f + 0.12f * grain(p, 91))); };
  return s;
}

template <class Draw>
void scatter(int count, std::uint64_t seed, Draw draw) {
  // One generator serves all the draws, so a seed gives the same layout on each run. Adding,
  // removing or reordering a random call inside `draw` shifts everything scattered after it.
  Rng rng(seed);
  for (int i = 0; i < count; ++i) draw(rng);
}

}  // namespace

void paintNeighborhood(Canvas& canvas) {
  constexpr std::uint32_t seed = 11;
  canvas.paintAll([&](Vec2 p) {
    float v = 0.33f + 0.07f * (fbm(p.x, p.y, 260, 4, seed) - 0.5f) + 0.05f * (fbm(p.x, p.y, 14, 2, seed + 1) - 0.5f);
    v += 0.045f * grain(p, seed + 2);
    // Dividing by 2 before truncating gives 2 x 2 unit stones. The thresholds below turn roughly
    // 1.5% of them light and 1% dark.
    const float stone = hashUnit(static_cast<int>(p.x / 2), static_cast<int>(p.y / 2), seed + 3);
    if (stone > 0.985f) v += 0.12f;
    if (stone < 0.01f) v -= 0.08f;
    return Rgba{v * 0.98f, v, v * 1.04f, 1};
  });
  // Patched repairs of newer, darker asphalt.
  scatter(4, seed, [&](Rng& rng) {
    // Braced initialisers are evaluated left to right, so x is drawn before y on every compiler;
    // plain function arguments would not promise that.
    const Vec2 c{rng.range(120, 960), rng.range(320, 1720)};
    const Vec2 half{rng.range(50, 140), rng.range(40, 110)};
    const RoundRect patch{{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y}, 6};
    fill(canvas, outline(patch, 4), grey(0.12f, 0.5f));
    fill(canvas, patch, [&](Vec2 p) { return grey(0.24f + 0.03f * grain(p, seed + 4), 0.92f); });
  });
  // Oil stains and puddle marks.
  scatter(6, seed + 1, [&](Rng& rng) {
    const Ellipse stain{{rng.range(100, 980), rng.range(250, 1800)}, {rng.range(25, 70), rng.range(20, 50)}};
    fill(canvas, stain, grey(0.08f, 0.22f), 20);
  });
  MarkingStyle style{.lines = hex(0xf0ede0, 0.92f), .circles = hex(0xf0ede0, 0.92f)};
  style.texture = wornPaint(seed + 5, 0.02f);
  // Drawn after the repairs and stains so that the paint lies on top of them, and before the
  // cracks and the manhole, which must cut through or cover it.
  drawMarkings(canvas, style);
  // Cracks run through paint and asphalt alike.
  scatter(16, seed + 2, [&](Rng& rng) {
    Polyline crack{{{rng.range(0, 1080), rng.range(130, 1920)}}, rng.range(1.8f, 3.2f)};
    float heading = rng.range(0, 2 * kPi);
    const int steps = 6 + rng.below(14);
    for (int i = 0; i < steps; ++i) {
      // The heading is a random walk: each piece turns at most 0.6 radians from the last, so the
      // crack wanders without sharp corners.
      heading += rng.range(-0.6f, 0.6f);
      crack.points.push_back(polar(crack.points.back(), rng.range(10, 26), heading));
    }
    fill(canvas, crack, grey(0.05f, 0.7f));
    // A faint light copy, shifted down and right, reads as the lit lip of the crack and gives it
    // depth.
    fill(canvas, shifted(crack, {1.5f, 1.5f}), grey(0.55f, 0.15f));
  });
  // A manhole cover in the street.
  const Vec2 manhole{835, 1455};
  fill(canvas, Circle{manhole, 58}, grey(0.13f));
  fill(canvas, Circle{manhole, 52}, [&](Vec2 p) {
    const Vec2 q = p - manhole;
    // Rounding down rather than truncating keeps the squares even across the centre, where q
    // changes sign: -4 / 9 falls in cell -1 and 4 / 9 in cell 0, while truncation would put both
    // in 0. A negative odd sum leaves -1, which still counts as not even.
    const bool bump = (static_cast<int>(std::floor(q.x / 9)) + static_cast<int>(std::floor(q.y / 9))) % 2 == 0;
    return grey((bump ? 0.27f : 0.2f) + 0.03f * grain(p, seed + 6));
  });
  fill(canvas, ring(manhole, 40, 5), grey(0.16f));
  fill(canvas, ring(manhole, 55, 2.5f), grey(0.4f, 0.6f));
}

void paintBasketball(Canvas& canvas) {
  constexpr std::uint32_t seed = 21;
  constexpr float plank = 45;
  constexpr float boardLength = 620;
  canvas.paintAll([&](Vec2 p) {
    const int column = static_cast<int>(std::floor(p.x / plank));
    // Each column of planks slides by its own amount, so the end joints do not line up across the
    // floor.
    const float shift = hashUnit(column, 0, seed) * boardLength;
    const int board = static_cast<int>(std::floor((p.y + shift) / boardLength));
    const float tone = hashUnit(column, board, seed + 1);
    Rgba c = mix(hex(0xc88b4c), hex(0xe4b67a), tone);
    // Grain: stretched noise along the boards, with fine streaks.
    const float g = fbm(p.x * 3 + column * 37.0f, p.y * 0.12f, 8, 3, seed + board);
    c = varied(c, 0.16f * (g - 0.5f));
    c = varied(c, 0.05f * std::sin((p.x + 6 * g) * 1.9f));
    c = varied(c, 0.03f * grain(p, seed + 2));
    // Dark joints between boards.
    const float across = p.x - column * plank;
    // Distance from the start of this board, using the same shift as the board number. With a
    // shift of 200, y = 500 gives 700: board 1, 80 units along.
    const float along = std::fmod(p.y + shift, boardLength);
    if (across < 1.2f || along < 1.5f) c = shade(c, 0.62f);
    return c;
  });
  // Sheen of the arena lights on the varnish.
  for (Vec2 light : {Vec2{300, 600}, Vec2{780, 1440}, Vec2{540, 1020}})
    fill(canvas, Ellipse{light, {260, 360}}, grey(1, 0.08f), 240);
  // Painted areas: the run-off round the court, the boxes and the centre circle.
  fill(canvas,
       subtract(RoundRect{{0, 0, pg::kCanvasWidth, pg::kCanvasHeight}, 0},
                RoundRect{{pg::kSideLineLeftX, pg::kAwayGoalLineY, pg::kSideLineRightX, pg::kHomeGoalLineY}, 0}),
       hex(0x1e3f6e, 0.86f));
  MarkingStyle style{.lines = hex(0xffffff, 0.96f), .circles = hex(0xffffff, 0.96f)};
  // The fills are translucent, so the planks and their joints stay visible through the paint.
  style.boxFill = hex(0xb33a2f, 0.78f);
  style.centreFill = hex(0xb33a2f, 0.78f);
  drawMarkings(canvas, style);
}

void paintBeach(Canvas& canvas) {
  constexpr std::uint32_t seed = 31;
  canvas.paintAll([&](Vec2 p) {
    Rgba c = mix(hex(0xd6bb83), hex(0xeedcae), fbm(p.x, p.y, 180, 4, seed));
    // Wind ripples.
    const float warp = 70 * fbm(p.x, p.y, 320, 2, seed + 1);
    // `warp` bends the ripples by moving their phase: a change of about 69 in it (2 * pi * 11)
    // slides them by one whole wave.
    c = varied(c, 0.05f * std::sin((p.y * 0.9f + p.x * 0.3f + warp) / 11));
    c = varied(c, 0.07f * grain(p, seed + 2));
    const float speck = hashUnit(static_cast<int>(p.x / 2), static_cast<int>(p.y / 2), seed + 3);
    if (speck > 0.993f) c = shade(c, 0.6f);
    if (speck < 0.006f) c = shade(c, 1.15f);
    return c;
  });
  // Footprints across the sand.
  scatter(3, seed, [&](Rng& rng) {
    Vec2 at{rng.range(150, 930), rng.range(300, 1700)};
    const float heading = rng.range(0, 2 * kPi);
    for (int step = 0; step < 9; ++step) {
      // Feet alternate 14 units to either side of the walking line, while `at` itself stays on
      // that line.
      const Vec2 side = rotated({0, (step % 2 ? 14.0f : -14.0f)}, heading);
      const Vec2 foot = at + side;
      fill(canvas, Ellipse{foot, {15, 9}}, hex(0x8a6d40, 0.2f), 5);
      // The wobble is added to the fixed heading and not accumulated, so the trail stays roughly
      // straight.
      at = polar(at, 48, heading + rng.range(-0.15f, 0.15f));
    }
  });
  // Shells and pebbles.
  scatter(22, seed + 1, [&](Rng& rng) {
    const Vec2 c{rng.range(20, 1060), rng.range(140, 1900)};
    const float r = rng.range(4, 9);
    if (rng.unit() < 0.5f) {
      fill(canvas, Circle{c + Vec2{1.5f, 2}, r}, grey(0, 0.18f), 2);
      // The highlight sits up and to the left, opposite the shadow drawn just before, so both
      // agree on where the light is.
      fill(canvas, Circle{c, r}, radialGradient(c - Vec2{r / 3, r / 3}, r * 1.4f, hex(0xfff4ea), hex(0xe2b8a8)));
    } else {
      fill(canvas, Ellipse{c, {r, r * 0.7f}}, mix(hex(0x7d7468), hex(0xb0a694), rng.unit()));
    }
  });
  // Rope lines, twisted and raised, with a shadow on the sand.
  MarkingStyle style{.lines = hex(0x2c68b0), .circles = hex(0x2c68b0), .width = 13};
  style.shadowOffset = {3, 4};
  style.texture = [](Rgba paint, Vec2 p, float depth) {
    // Using x + y slants the strands, so the twist shows on horizontal and vertical ropes alike.
    // It repeats every 10 units of x + y and ranges from 0.44 to 1.
    const float twist = 0.72f + 0.28f * std::sin((p.x + p.y) * (2 * kPi / 10));
    // The 6.5 is half the line width of 13 and must follow it. Brightness climbs from 0.6 at the
    // edge to 1 in the middle, quickly at first as on a round rope: a quarter of the way in it is
    // already 0.8.
    const float round = 0.6f + 0.4f * std::sqrt(clamp01(depth / 6.5f));
    return shade(paint, twist * round * 1.25f);
  };
  drawMarkings(canvas, style);
}

void paintStriped(Canvas& canvas) {
  constexpr float stripe = 150;
  // The sine changes sign every 150 units, starting at the away goal line. The factor 20 makes it
  // pass 1 about 2.4 units from each crossing, which keeps the mown edges crisp.
  paintGrass(canvas, 41, [](Vec2 p) { return std::sin(kPi * (p.y - pg::kAwayGoalLineY) / stripe) * 20; });
  drawMarkings(canvas, chalk());
}

void paintChequer(Canvas& canvas) {
  constexpr float square = 120;
  paintGrass(canvas, 71, [](Vec2 p) {
    // The product is positive where both sines share a sign, which yields alternating squares of
    // 120 units. Measuring from the centre of the pitch makes four squares meet there.
    const float sx = std::sin(kPi * (p.x - pg::kCentreX) / square), sy = std::sin(kPi * (p.y - pg::kCentreY) / square);
    return sx * sy * 30;
  });
  drawMarkings(canvas, chalk());
}

void paintHockey(Canvas& canvas) {
  constexpr std::uint32_t seed = 51;
  canvas.paintAll([&](Vec2 p) {
    Rgba c = mix(hex(0xd9e9f5), hex(0xf7fbff), fbm(p.x, p.y, 220, 4, seed));
    c = varied(c, 0.015f * grain(p, seed + 1));
    if (!insidePitch(p)) c = mix(c, hex(0xc8dcec), 0.45f);
    return c;
  });
  const Rgba red = hex(0xc81e32, 0.88f), blue = hex(0x1d4ea8, 0.88f);
  MarkingStyle style{.lines = red, .circles = blue};
  style.boxFill = hex(0x6fbdf0, 0.5f);
  drawMarkings(canvas, style);
  // Skate marks scratched over everything, mostly along the rink.
  scatter(700, seed, [&](Rng& rng) {
    const Vec2 start{rng.range(0, 1080), rng.range(120, 1920)};
    // A quarter turn points along the rink, with up to 0.9 radians of spread. Adding kPi to about
    // half the marks reverses them, so they do not all run one way.
    const float heading = kPi / 2 + rng.range(-0.9f, 0.9f) + (rng.unit() < 0.5f ? 0 : kPi);
    const float bend = rng.range(-0.3f, 0.3f);
    const float len = rng.range(30, 140);
    // Both later points are measured from `start`, so turning only the far one by `bend` gives the
    // mark its slight curve.
    Polyline mark{{start, polar(start, len / 2, heading), polar(start, len, heading + bend)}, rng.range(0.8f, 1.8f)};
    fill(canvas, mark, rng.unit() < 0.6f ? grey(1, 0.55f) : hex(0x9ab4c8, 0.25f));
  });
}

void paintTennis(Canvas& canvas) {
  constexpr std::uint32_t seed = 61;
  const Rgba court = hex(0x3b6fa8), surround = hex(0x4f8c5e);
  canvas.paintAll([&](Vec2 p) {
    // The colours blend over one unit centred on the boundary: a distance of -0.5 is all court, 0
    // an even mix and 0.5 all surround, which avoids a jagged edge.
    Rgba c = mix(court, surround, clamp01(0.5f + pitchDistance(p)));
    c = varied(c, 0.05f * (fbm(p.x, p.y, 200, 3, seed) - 0.5f));
    c = varied(c, 0.06f * grain(p, seed + 1));
    return c;
  });
  MarkingStyle style{.lines = hex(0xf7f7f2), .circles = hex(0xf7f7f2)};
  // Grain changes the brightness, from 0.92 to 1, and leaves the alpha alone, so the lines stay
  // solid.
  style.texture = [](Rgba paint, Vec2 p, float) { return shade(paint, 0.96f + 0.04f * grain(p, 93)); };
  drawMarkings(canvas, style);
}

}  // namespace kv::assetgen
