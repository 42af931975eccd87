// The web page's icons: the classic ball on the pitch green with the centre circle, as a
// phone shows an installed app; a full-bleed variant the phone may crop to its own shape
// (everything that matters inside the central circle of 80% of the side), and the bare ball
// as the browser tab's favicon.

#include "assets.h"
#include "shapes.h"

namespace kv::assetgen {

namespace {

constexpr Rgba kPitchTop = hex(0x1f8a3c), kPitchBottom = hex(0x12602a);
constexpr Rgba kLine = grey(1, 0.85f);

// A square of `pixels` drawn in units from 0 to 1. cornerRadius 0 fills it edge to edge;
// ballShare is the ball's diameter as a share of the side.
Canvas appIcon(int pixels, float cornerRadius, float ballShare) {
  Canvas c(pixels, pixels);
  c.setView({0, 0}, static_cast<float>(pixels));
  const Vec2 mid{0.5f, 0.5f};
  const float px = 1.0f / pixels;
  fill(c, RoundRect{{0, 0, 1, 1}, cornerRadius}, linearGradient({0, 0}, {0, 1}, kPitchTop, kPitchBottom), px);
  // Halfway line and centre circle, around the ball as on the pitch at kick-off.
  const float line = std::max(0.018f, 1.5f * px);
  const float circle = ballShare * 0.86f;
  fill(c, subtract(RoundRect{{0, 0.5f - line / 2, 1, 0.5f + line / 2}, 0}, Circle{mid, circle}), kLine);
  fill(c, ring(mid, circle, line), kLine);
  fill(c, Circle{mid + Vec2{0.012f, 0.02f}, ballShare / 2}, grey(0, 0.35f), ballShare * 0.08f);
  const int ballPixels = static_cast<int>(ballShare * pixels + 0.5f);
  const int at = (pixels - ballPixels) / 2;
  c.draw(classicBall(ballPixels), at, at);
  return c;
}

}  // namespace

void addIconJobs(std::vector<Job>& jobs) {
  jobs.push_back({"web icons",
                  {"Web/icon-192.png", "Web/icon-512.png", "Web/icon-maskable-512.png", "Web/apple-touch-icon.png",
                   "Web/favicon-32.png"},
                  [](Output& out) {
                    return out.png("Web/icon-192.png", appIcon(192, 0.2f, 0.5f)) &&
                           out.png("Web/icon-512.png", appIcon(512, 0.2f, 0.5f)) &&
                           out.png("Web/icon-maskable-512.png", appIcon(512, 0, 0.4f)) &&
                           out.png("Web/apple-touch-icon.png", appIcon(180, 0, 0.5f)) &&
                           out.png("Web/favicon-32.png", classicBall(32));
                  }});
}

}  // namespace kv::assetgen
