// Ball images (seen from above, lit from the top left), the padlock of locked balls.

#include <string>

#include "assets.h"
#include "ballPatterns.h"
#include "motifs.h"
#include "noise.h"

namespace kv::assetgen {

namespace {

// Shown at 65 x 65 on the pitch and 195 x 195 in the picker.
constexpr int kBallPixels = 256;
constexpr float kDiscRadius = 0.985f;  // a sliver of margin for the anti-aliased rim

// A canvas whose drawing units run from -1 to 1 across the picture.
Canvas unitCanvas(int pixels = kBallPixels) {
  Canvas c(pixels, pixels);
  // At 256 pixels this is 128 pixels per unit, with the origin in the middle and y pointing down.
  c.setView({-1, -1}, pixels / 2.0f);
  return c;
}

// Treats each pixel in the disc as a point on the front half of a sphere. Its normal is turned
// into pattern space to look up the surface, but lighting is worked out in view space, so turning
// the ball moves its pattern and not its light.
template <class Pattern>
Canvas renderSphere(Pattern pattern, const Rotation& orientation, int pixels = kBallPixels) {
  Canvas canvas = unitCanvas(pixels);
  // Negative x and y are left and up, and positive z points at the viewer.
  const Vec3 light = normalized({-0.5f, -0.6f, 0.9f});
  const Vec3 halfway = normalized(light + Vec3{0, 0, 1});
  const float ppu = canvas.pixelsPerUnit();
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      const Vec2 p = canvas.unitsAt(x, y);
      const float r = length(p);
      // Distance to the rim in pixels: full cover half a pixel inside, half on the rim, none half
      // a pixel outside.
      const float cover = clamp01(0.5f - (r - kDiscRadius) * ppu);
      if (cover <= 0) continue;
      // Pixels partly covered at the rim lie just beyond the radius; the limit gives them z = 0
      // instead of the root of a negative number.
      const float rr = std::min(r / kDiscRadius, 1.0f);
      const Vec3 n{p.x / kDiscRadius, p.y / kDiscRadius, std::sqrt(std::max(0.0f, 1 - rr * rr))};
      const BallSurface s = pattern(orientation.apply(n));
      // The bump comes back in pattern space and must be turned back before it can be added to the
      // view-space normal.
      const Vec3 lit = normalized(n + orientation.applyInverse(s.bump));
      const float diffuse = std::max(0.0f, dot(lit, light));
      // Strength of the highlight. The high power keeps it to a small spot, and gloss scales how
      // far the colour is pulled to white below.
      const float rules = std::pow(std::max(0.0f, dot(lit, halfway)), 36.0f) * s.gloss;
      // Darkens from 1 in the middle to 0.8 at the edge, which helps the disc look round.
      const float rim = 0.8f + 0.2f * std::pow(n.z, 0.4f);
      Rgba c = shade(s.colour, (0.42f + 0.7f * diffuse) * rim);
      c = mix(c, grey(1), clamp01(rules));
      canvas.blend(x, y, withAlpha(c, 1), cover);
    }
  return canvas;
}

// A puck seen from above: black rubber, a knurled rim and an embossed mark.
Canvas puck() {
  Canvas canvas = unitCanvas();
  const Vec2 o{0, 0};
  fill(canvas, Circle{o, kDiscRadius}, radialGradient({-0.3f, -0.35f}, 1.5f, hex(0x3a3b3f), hex(0x0c0c0e)));
  fill(canvas, outline(Circle{o, 0.9f}, 0.16f), [](Vec2 p) {
    const float a = std::atan2(p.y, p.x);
    // The sine is positive in 90 spans around the circle, giving 90 light ridges with dark gaps
    // between them.
    const bool ridge = std::sin(a * 90) > 0;
    return grey(ridge ? 0.2f : 0.1f);
  });
  fill(canvas, ring(o, 0.81f, 0.025f), grey(0.28f, 0.7f));
  fill(canvas, ring(o, 0.5f, 0.05f), grey(0.25f));
  fill(canvas, star(o, 0.36f, 0.15f), grey(0.22f));
  // The dark copy, moved down and right, covers most of the lighter star and leaves a thin bright
  // edge at its upper left, which reads as relief.
  fill(canvas, shifted(star(o, 0.36f, 0.15f), {0.015f, 0.02f}), grey(0.04f, 0.6f));
  // Rubber sheen.
  fill(canvas, Ellipse{{-0.32f, -0.38f}, {0.45f, 0.28f}}, grey(1, 0.13f), 0.25f);
  // Trims whatever was painted past the rim. The factor is the pixels per unit of a kBallPixels
  // canvas, so it must change if this canvas gets another size.
  canvas.maskAll([](Vec2 p) { return clamp01(0.5f - (length(p) - kDiscRadius) * kBallPixels / 2); });
  return canvas;
}

// The blurred, offset copy of the mark goes down first as its shadow.
Canvas randomBall() {
  Canvas canvas = renderSphere(plainBall, eulerRotation(0, 0, 0));
  fill(canvas, ring({0, 0}, 0.93f, 0.05f), hex(0x1d3f73, 0.8f));
  fillQuestionMark(canvas, questionMark({0.03f, 0.04f}, 1.25f), grey(0, 0.25f), 0.03f);
  fillQuestionMark(canvas, questionMark({0, 0}, 1.25f), hex(0x1d3f73));
  return canvas;
}

// A padlock, drawn over a locked ball at 80% opacity.
Canvas padlock() {
  Canvas canvas = unitCanvas();
  const Box body{-0.56f, -0.1f, 0.56f, 0.8f};
  const Vec2 shackleCentre{0, -0.28f};
  // The upper half of a ring plus two straight legs. The legs end at y = 0, below the body's top
  // edge at -0.1, so the body painted later hides their ends.
  auto shackle =
      unite(intersect(ring(shackleCentre, 0.36f, 0.17f), HalfPlane{shackleCentre, {0, 1}}),
            unite(Segment{{-0.36f, -0.28f}, {-0.36f, 0.0f}, 0.17f}, Segment{{0.36f, -0.28f}, {0.36f, 0.0f}, 0.17f}));
  fill(canvas, shifted(shackle, {0.03f, 0.04f}), grey(0, 0.35f), 0.03f);
  fill(canvas, shackle, linearGradient({-0.4f, -0.6f}, {0.4f, 0}, hex(0xe4e7ec), hex(0x8b9099)));
  fill(canvas, outline(shackle, 0.02f), grey(0.25f, 0.8f));
  fill(canvas, shifted(RoundRect{body, 0.14f}, {0.03f, 0.05f}), grey(0, 0.4f), 0.04f);
  fill(canvas, RoundRect{body, 0.14f}, linearGradient({0, body.y0}, {0, body.y1}, hex(0xf7cf5a), hex(0xc18a1f)));
  fill(canvas, outline(RoundRect{body, 0.14f}, 0.035f), hex(0x7a5410));
  fill(canvas, RoundRect{{body.x0 + 0.06f, body.y0 + 0.05f, body.x1 - 0.06f, body.y0 + 0.14f}, 0.04f}, grey(1, 0.3f));
  const Vec2 hole{0, 0.28f};
  fill(canvas, Circle{hole, 0.11f}, hex(0x3a2607));
  fill(canvas, Polygon{{{-0.05f, 0.3f}, {0.05f, 0.3f}, {0.08f, 0.58f}, {-0.08f, 0.58f}}}, hex(0x3a2607));
  return canvas;
}

// One rendered ball: name becomes part of the file name, and orientation chooses which side of the
// pattern faces the viewer.
struct BallDesign {
  const char* name;
  BallSurface (*pattern)(Vec3);
  Rotation orientation;
};

// The "old" ball must stay first, because classicBall takes its orientation from entry 0.
const BallDesign kDesigns[] = {
    {"old", oldBall, eulerRotation(0.35f, 0.2f, 0.1f)},
    {"basketball", basketballBall, eulerRotation(0.5f, 0.6f, 0.3f)},
    {"volleyball", volleyballBall, eulerRotation(0.6f, 0.7f, 0.2f)},
    {"leather", leatherBall, eulerRotation(0.25f, -0.35f, 0.4f)},
    {"tennis", tennisBall, eulerRotation(0.9f, 0.3f, 0.5f)},
    {"club_championship", clubChampionshipBall, eulerRotation(0.35f, 0.2f, 0.1f)},
    {"golf", golfBall, eulerRotation(0.1f, 0.2f, 0.3f)},
    {"world_cup", worldCupBall, eulerRotation(0.5f, 0.1f, 0.7f)},
};

}  // namespace

Canvas classicBall(int pixels) { return renderSphere(oldBall, kDesigns[0].orientation, pixels); }

void addBallJobs(std::vector<Job>& jobs) {
  for (const auto& d : kDesigns) {
    const std::string path = "Images/Balls/" + std::string(d.name) + "_ball.png";
    // The job runs after this loop has ended. The design can be held by reference because kDesigns
    // lives as long as the program, but path is local and must be copied.
    jobs.push_back({std::string("ball ") + d.name, {path}, [&d, path](Output& out) {
                      return out.png(path, renderSphere(d.pattern, d.orientation));
                    }});
  }
  jobs.push_back(pngJob("ball ice_hockey", "Images/Balls/ice_hockey_ball.png", puck));
  jobs.push_back(pngJob("ball random", "Images/Balls/random_ball.png", randomBall));
  jobs.push_back(pngJob("padlock", "Images/Balls/locked.png", padlock));
}

}  // namespace kv::assetgen
