// Buttons, arrows and the image strips of radio buttons, rating stars and sliders.

#include "assets.h"
#include "motifs.h"

namespace kv::assetgen {

namespace {

constexpr Rgba kInk = hex(0x1d3f73);     // the dark blue of the header bar
constexpr Rgba kAccent = hex(0x1f6fd1);  // filled parts of controls

// Shown at 75 x 75 in the header; drawn at twice that.
Canvas pauseButton() {
  Canvas c(150, 150);
  const Vec2 o{75, 75};
  fill(c, Circle{o, 70}, grey(0, 0.3f), 4);
  fill(c, Circle{o, 66}, grey(1, 0.14f));
  fill(c, ring(o, 64, 8), grey(1));
  fill(c, RoundRect{{50, 42, 68, 108}, 5}, grey(1));
  fill(c, RoundRect{{82, 42, 100, 108}, 5}, grey(1));
  return c;
}

// Shown at 90 x 90 and tinted by the game, so drawn light on transparent.
Canvas arrow(bool pointsRight) {
  Canvas c(180, 180);
  const float dir = pointsRight ? 1 : -1;
  const Vec2 o{90, 90};
  Polyline chevron{{o + Vec2{-22 * dir, -50}, o + Vec2{28 * dir, 0}, o + Vec2{-22 * dir, 50}}, 30};
  fill(c, Circle{o, 86}, grey(1, 0.35f));
  fill(c, ring(o, 82, 6), grey(1, 0.9f));
  fill(c, chevron, grey(1));
  return c;
}

// Two 75 x 75 frames: off, on.
Canvas radioSheet() {
  Canvas c(150, 75);
  for (int frame = 0; frame < 2; ++frame) {
    const Vec2 o{37.5f + 75 * frame, 37.5f};
    fill(c, Circle{o + Vec2{1.5f, 2.5f}, 31}, grey(0, 0.3f), 2.5f);
    fill(c, Circle{o, 31}, radialGradient(o - Vec2{8, 10}, 44, grey(1), grey(0.86f)));
    fill(c, ring(o, 29.5f, 4), frame == 0 ? grey(0.55f) : kInk);
    if (frame == 1) {
      fill(c, Circle{o, 17}, radialGradient(o - Vec2{5, 6}, 24, kAccent, kInk));
      fill(c, Circle{o - Vec2{5, 6}, 5}, grey(1, 0.45f), 3);
    }
  }
  return c;
}

// Two 75 x 75 frames: empty star, filled star.
Canvas ratingSheet() {
  Canvas c(150, 75);
  for (int frame = 0; frame < 2; ++frame) {
    const Vec2 o{37.5f + 75 * frame, 39.5f};
    const Polygon shape = star(o, 34, 14.5f);
    fill(c, shifted(shape, {1.5f, 2}), grey(0, 0.3f), 2);
    if (frame == 0) {
      fill(c, shape, grey(1, 0.3f));
      fill(c, outline(shape, 4), grey(0.95f));
    } else {
      fill(c, shape, linearGradient(o - Vec2{0, 30}, o + Vec2{0, 30}, hex(0xffe27a), hex(0xf09a18)));
      fill(c, outline(shape, 3.5f), hex(0xb86a0c));
    }
  }
  return c;
}

// Five frames: left end, middle piece, right end, filled piece (each 36 x 64), handle (64 x 64).
// The track pieces only shade vertically so that stretched copies join without seams.
Canvas sliderSheet() {
  constexpr float piece = 36, track = 14, mid = 32, cap = 12;
  Canvas c(208, 64);
  auto trackPaint = [](Rgba base) {
    return linearGradient({0, mid - track / 2}, {0, mid + track / 2}, shade(base, 0.8f), shade(base, 1.15f));
  };
  const Rgba empty = grey(0.82f), filled = kAccent;
  const Box left{cap, mid - track / 2, piece + track, mid + track / 2};
  fill(c, intersect(RoundRect{left, track / 2}, RoundRect{{0, 0, piece, 64}, 0}), trackPaint(filled));
  fill(c, RoundRect{{piece, mid - track / 2, 2 * piece, mid + track / 2}, 0}, trackPaint(empty));
  const Box right{2 * piece - track, mid - track / 2, 3 * piece - cap, mid + track / 2};
  fill(c, intersect(RoundRect{right, track / 2}, RoundRect{{2 * piece, 0, 3 * piece, 64}, 0}), trackPaint(empty));
  fill(c, RoundRect{{3 * piece, mid - track / 2, 4 * piece, mid + track / 2}, 0}, trackPaint(filled));
  const Vec2 knob{4 * piece + 32, 32};
  fill(c, Circle{knob + Vec2{1.5f, 2.5f}, 26}, grey(0, 0.35f), 3);
  fill(c, Circle{knob, 26}, radialGradient(knob - Vec2{7, 9}, 36, grey(1), grey(0.82f)));
  fill(c, ring(knob, 25, 2.5f), grey(0.6f));
  fill(c, Circle{knob, 8}, kAccent);
  return c;
}

}  // namespace

void addWidgetJobs(std::vector<Job>& jobs) {
  jobs.push_back(pngJob("pause button", "Images/pauseButton.png", pauseButton));
  jobs.push_back({"arrows", {"Images/leftArrow.png", "Images/rightArrow.png"}, [](Output& out) {
                    return out.png("Images/leftArrow.png", arrow(false)) &&
                           out.png("Images/rightArrow.png", arrow(true));
                  }});
  jobs.push_back(pngJob("radio buttons", "Images/radioButtonSheet.png", radioSheet));
  jobs.push_back(pngJob("rating stars", "Images/ratingSheet.png", ratingSheet));
  jobs.push_back(pngJob("slider", "Images/sliderSheet.png", sliderSheet));
}

}  // namespace kv::assetgen
