// The pictures of the end screens of tournaments and league seasons, 1080 x 1800 (below the header).

#include <cmath>

#include "assets.h"
#include "noise.h"
#include "scenery.h"

namespace kv::assetgen {

namespace {

constexpr int kWidth = 1080, kHeight = 1800;
constexpr Box kAll{0, 0, kWidth, kHeight};
constexpr Vec2 kFocus{540, 760};  // the motif sits above the "Continue" button

// The softness equals the radius, so the fade grows with the glow instead of leaving a firm rim.
void glow(Canvas& c, Vec2 at, float radius, Rgba colour) { fill(c, Circle{at, radius}, colour, radius); }

// Layers go down from back to front: sky, rays, glow, trophy, then sparkles and confetti over it.
// Moving a call changes what covers what.
Canvas winners() {
  Canvas c(kWidth, kHeight);
  verticalGradient(c, hex(0x0d2354), hex(0x1e4fa8));
  sunburst(c, kFocus, 18, 1100, hex(0xffe9a0, 0.22f));
  glow(c, kFocus, 420, hex(0xffd76a, 0.35f));
  trophy(c, kFocus + Vec2{0, 330}, 620, kGold);
  sparkles(c, 3, 14, {120, 250, 960, 1200}, grey(1, 0.9f));
  confetti(c, 4, 170, kAll);
  return c;
}

// Glow and sparkles take their tint from the metal's light tone, so a caller only picks the
// backdrop, rays and ribbon to match. The seed fixes where the sparkles fall.
Canvas podiumMedal(const Metal& metal, Rgba top, Rgba bottom, Rgba rays, Rgba ribbonA, Rgba ribbonB, int seed) {
  Canvas c(kWidth, kHeight);
  verticalGradient(c, top, bottom);
  sunburst(c, kFocus, 14, 1000, rays);
  glow(c, kFocus, 380, withAlpha(metal.light, 0.25f));
  medal(c, kFocus + Vec2{0, 120}, 250, metal, ribbonA, ribbonB);
  sparkles(c, seed, 9, {120, 250, 960, 1250}, withAlpha(metal.light, 0.85f));
  return c;
}

// Just off the podium: three empty steps and a ball resting beside them.
Canvas fourthPlace() {
  Canvas c(kWidth, kHeight);
  verticalGradient(c, hex(0x2c3442), hex(0x56606e));
  glow(c, {540, 620}, 520, grey(1, 0.12f));
  // Floor, steps, shadows and ball are all placed from this height, so changing it moves the scene
  // together.
  const float ground = 1180;
  fill(c, RoundRect{{0, ground, kWidth, kHeight}, 0},
       linearGradient({0, ground}, {0, kHeight}, hex(0x3c4451), hex(0x262c35)));
  groundShadow(c, {540, ground + 6}, 420);
  struct Step {
    float x0, x1, height;
    const Metal* metal;
  };
  // The steps share their edges at 410 and 670 and are 260 wide each, which centres the podium on
  // x = 540.
  const Step steps[] = {{150, 410, 260, &kSilver}, {410, 670, 380, &kGold}, {670, 930, 190, &kBronze}};
  for (const Step& s : steps) {
    // y grows downwards, so a step's top is the ground minus its height: 1180 - 380 = 800 for
    // gold.
    const Box block{s.x0, ground - s.height, s.x1, ground};
    fill(c, RoundRect{block, 10}, linearGradient({s.x0, 0}, {s.x1, 0}, hex(0xdfe3ea), hex(0x9aa2b0)));
    fill(c, RoundRect{{s.x0, block.y0, s.x1, block.y0 + 26}, 10}, s.metal->mid);
    fill(c, outline(RoundRect{block, 10}, 4), hex(0x2a303a, 0.6f));
  }
  // The ball: a plain panelled disc with a small shadow.
  const Vec2 ball{990, ground - 48};
  groundShadow(c, {ball.x, ground + 4}, 60);
  fill(c, Circle{ball, 50}, radialGradient(ball - Vec2{16, 18}, 80, grey(1), grey(0.65f)));
  fill(c, regularPolygon(ball, 17, 5, -kPi / 2), grey(0.15f));
  for (int i = 0; i < 5; ++i) {
    // Same start angle and spacing as the pentagon's corners, so each seam begins at a corner, 17
    // from the centre, and stops at 38, inside the disc.
    const float a = -kPi / 2 + i * 2 * kPi / 5;
    fill(c, Segment{polar(ball, 17, a), polar(ball, 38, a), 4}, grey(0.25f));
  }
  fill(c, ring(ball, 49, 3), grey(0.3f, 0.7f));
  return c;
}

// A league trophy: a silver plate on a stand, ringed by stars.
Canvas leagueWinners() {
  Canvas c(kWidth, kHeight);
  verticalGradient(c, hex(0x0c3b2a), hex(0x1f7a4c));
  sunburst(c, kFocus, 20, 1100, hex(0xd8ffe6, 0.16f));
  glow(c, kFocus, 420, hex(0xfff3b0, 0.28f));
  const Vec2 plate = kFocus + Vec2{0, -30};
  // The stand is painted before the plate, whose radius of 260 then hides the stand's top, which
  // starts 200 below the centre.
  fill(c, RoundRect{{plate.x - 70, plate.y + 200, plate.x + 70, plate.y + 330}, 16},
       linearGradient({plate.x - 70, 0}, {plate.x + 70, 0}, kSilver.light, kSilver.dark));
  fill(c, RoundRect{{plate.x - 130, plate.y + 320, plate.x + 130, plate.y + 380}, 12},
       linearGradient({plate.x - 130, 0}, {plate.x + 130, 0}, kGold.light, kGold.dark));
  fill(c, Circle{plate + Vec2{8, 12}, 260}, grey(0, 0.3f), 20);
  fill(c, Circle{plate, 260}, radialGradient(plate - Vec2{90, 100}, 420, kSilver.light, kSilver.dark));
  // These two rings frame the band of small stars, whose radius of 201 is midway between 232 and
  // 170.
  for (float r : {232.0f, 170.0f}) fill(c, ring(plate, r, 10), withAlpha(kSilver.dark, 0.7f));
  // The highlight sits at the lower right, opposite to the plate's own, which makes the middle
  // look hollowed.
  fill(c, Circle{plate, 150}, radialGradient(plate + Vec2{60, 70}, 260, kSilver.light, kSilver.mid));
  fill(c, star(plate, 95, 40), kGold.mid);
  fill(c, outline(star(plate, 95, 40), 5), kGold.dark);
  for (int i = 0; i < 12; ++i) {
    const Vec2 at = polar(plate, 201, i * 2 * kPi / 12 - kPi / 2);
    fill(c, star(at, 20, 8), kGold.light);
  }
  sparkles(c, 7, 12, {100, 250, 980, 1250}, grey(1, 0.9f));
  confetti(c, 8, 140, kAll);
  return c;
}

Canvas promotion() {
  Canvas c(kWidth, kHeight);
  verticalGradient(c, hex(0x0f5132), hex(0x2fa36b));
  sunburst(c, kFocus, 16, 1000, hex(0xeafff2, 0.15f));
  glow(c, kFocus, 420, hex(0xd9ffe8, 0.25f));
  // The side arrows come first, so the large one covers them wherever they meet.
  blockArrow(c, kFocus + Vec2{-335, 250}, 250, true, hex(0xc4f5d6), hex(0x3aa86a));
  blockArrow(c, kFocus + Vec2{335, 250}, 250, true, hex(0xc4f5d6), hex(0x3aa86a));
  blockArrow(c, kFocus, 560, true, hex(0xe3ffe9), hex(0x25a05a));
  sparkles(c, 9, 16, {80, 200, 1000, 1300}, grey(1, 0.9f));
  return c;
}

Canvas relegated() {
  Canvas c(kWidth, kHeight);
  verticalGradient(c, hex(0x2b0d12), hex(0x6b1a22));
  glow(c, kFocus, 450, hex(0xff6b6b, 0.12f));
  // Rain.
  Rng rng(10);
  for (int i = 0; i < 260; ++i) {
    // Starting points reach past the edges because a drop runs 22 to the left and 70 down;
    // otherwise the right and top borders would look thinner.
    const Vec2 a{rng.range(-100, 1180), rng.range(-50, 1800)};
    fill(c, Segment{a, a + Vec2{-22, 70}, 2.5f}, grey(1, rng.range(0.06f, 0.16f)));
  }
  blockArrow(c, kFocus + Vec2{-335, -250}, 250, false, hex(0xff8a80), hex(0x8e1b1b));
  blockArrow(c, kFocus + Vec2{335, -250}, 250, false, hex(0xff8a80), hex(0x8e1b1b));
  blockArrow(c, kFocus, 560, false, hex(0xff6f61), hex(0x7a1010));
  return c;
}

// Out of the league: a cracked shield on a grey, empty ground.
Canvas noDivision() {
  Canvas c(kWidth, kHeight);
  verticalGradient(c, hex(0x1d2026), hex(0x3b3f47));
  const Vec2 o = kFocus;
  // Traces the outline clockwise on screen: flat top, right side down to the tip, left side back
  // up. At t = 0 the half-width is 260 at y = -320, at t = 0.5 it is 195 at about y = 38, and at t
  // = 1 both sides meet at y = 280. dx shifts the whole outline.
  auto shieldPoints = [&](float dx) {
    std::vector<Vec2> pts{o + Vec2{-260 + dx, -320}, o + Vec2{260 + dx, -320}};
    for (int i = 0; i <= 24; ++i) {
      const float t = i / 24.0f;
      pts.push_back(o + Vec2{(260 - 260 * t * t) + dx, -320 + 320 * t + 280 * std::sin(t * kPi / 2)});
    }
    for (int i = 24; i >= 0; --i) {
      const float t = i / 24.0f;
      pts.push_back(o + Vec2{-(260 - 260 * t * t) + dx, -320 + 320 * t + 280 * std::sin(t * kPi / 2)});
    }
    return pts;
  };
  // The crack: a zigzag from top to bottom that splits the shield into two halves set apart.
  const std::vector<Vec2> crack{o + Vec2{-20, -340}, o + Vec2{30, -200}, o + Vec2{-40, -60},
                                o + Vec2{35, 90},    o + Vec2{-25, 220}, o + Vec2{10, 320}};
  // Each half is the full shield, moved 22 to its side and clipped by a region bounded by the
  // crack, which leaves a gap of 44.
  for (int side = 0; side < 2; ++side) {
    const float dx = side == 0 ? -22 : 22;
    Polygon half;
    half.points = crack;
    for (Vec2& p : half.points) p.x += dx;
    const Vec2 farTop = o + Vec2{side == 0 ? -400.0f : 400.0f, -400};
    const Vec2 farBottom = o + Vec2{side == 0 ? -400.0f : 400.0f, 400};
    // The crack ends at the bottom, so the far bottom corner must come before the far top one, or
    // the region would cross itself. At 400 out, both lie well beyond the shield's half-width of
    // 260.
    half.points.push_back(farBottom + Vec2{dx, 0});
    half.points.push_back(farTop + Vec2{dx, 0});
    const Polygon shield{shieldPoints(dx)};
    const Rgba face = side == 0 ? hex(0x8b919c) : hex(0x6f7580);
    // The shadow is painted before the face, so only its offset edge stays visible.
    fill(c, shifted(intersect(shield, half), {10, 14}), grey(0, 0.35f), 10);
    fill(c, intersect(shield, half), face);
    // The outline is taken from the whole shield and clipped afterwards, so the rim follows the
    // shield's border and not the crack.
    fill(c, intersect(outline(Polygon{shieldPoints(dx)}, 14), half), hex(0xb9bec7));
    fill(c, intersect(star(o + Vec2{dx, -40}, 120, 50), half), hex(0x4b5059));
  }
  // Dust on the ground.
  fill(c, Ellipse{{540, 1260}, {430, 50}}, grey(0, 0.3f), 60);
  return c;
}

// draw takes no arguments, which is why the two medal pictures have small wrappers round
// podiumMedal.
struct Picture {
  const char* path;
  Canvas (*draw)();
  bool jpeg;
};

Canvas runnerUp() {
  return podiumMedal(kSilver, hex(0x1c2a44), hex(0x49618a), hex(0xe6ecf5, 0.14f), hex(0x1f4ea8), hex(0xd7263d), 5);
}
Canvas thirdPlace() {
  return podiumMedal(kBronze, hex(0x2e1a10), hex(0x7a4a2a), hex(0xffe0c2, 0.13f), hex(0x2e7d32), hex(0xf2f2f2), 6);
}

// A path serves as job name, declared output and written file alike, so its spelling, including
// the upper-case extension, is used exactly as it stands here.
const Picture kPictures[] = {
    {"Images/winners.jpg", winners, true},
    {"Images/runnerUp.jpg", runnerUp, true},
    {"Images/thirdPlace.jpg", thirdPlace, true},
    {"Images/fourthPlace.jpg", fourthPlace, true},
    {"Images/leagueWinners.JPG", leagueWinners, true},
    {"Images/promotion.jpg", promotion, true},
    {"Images/relegated.png", relegated, false},
    {"Images/noDivision.png", noDivision, false},
};

}  // namespace

void addPictureJobs(std::vector<Job>& jobs) {
  // The lambda keeps a reference to its table entry and draws only when the job runs, after this
  // function has returned. That works because kPictures has static storage; entries of a local
  // table would be gone by then.
  for (const auto& p : kPictures)
    jobs.push_back({p.path, {p.path}, [&p](Output& out) {
                      const Canvas c = p.draw();
                      return p.jpeg ? out.jpeg(p.path, c) : out.png(p.path, c);
                    }});
}

}  // namespace kv::assetgen
