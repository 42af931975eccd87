// The backdrop of every menu screen: a floodlit stadium at night, seen from the stands.
// The game lays a green tint over it, so it keeps to middle tones with soft contrast.

#include <cmath>

#include "assets.h"
#include "match/pitchGeometry.h"
#include "noise.h"
#include "scenery.h"

namespace kv::assetgen {

namespace {

namespace pg = kv::pitch;

constexpr float kWidth = pg::kCanvasWidth, kHeight = pg::kCanvasHeight;
constexpr float kRoofBottom = 420, kHorizon = 1020;  // stands between them, pitch below

// Crowd: heads and shoulders in rows that grow towards the front.
Rgba crowdAt(Vec2 p) {
  static constexpr Rgba kShirts[] = {hex(0xd94b4b), hex(0xf2f2f2), hex(0x3a6fd8), hex(0xf2c14e),
                                     hex(0x2f9e5b), hex(0x8a5ad6), hex(0x30343c), hex(0xe58a3a)};
  constexpr float kRows = 26;
  const float t = (p.y - kRoofBottom) / (kHorizon - kRoofBottom);
  const float rows = (t * 0.55f + 0.45f * t * t) * kRows;  // rows get taller towards the front
  const int r = static_cast<int>(std::floor(rows));
  const float fy = rows - r;
  const float seat = 14 + 18 * (r / kRows);  // constant along a row, so columns stay upright
  const float shift = hashUnit(r, 0, 3) * seat;
  const float columns = (p.x + shift) / seat;
  const int s = static_cast<int>(std::floor(columns));
  const float fx = columns - s;
  const std::uint32_t h = hash3(s, r, 5);
  const Rgba stand = mix(hex(0x151b2b), hex(0x2a3550), t);
  if ((h >> 8) % 6 == 0) return stand;  // an empty seat
  const Rgba shirt = shade(kShirts[h % std::size(kShirts)], 0.45f + 0.5f * t);
  const Rgba skin = shade(mix(hex(0xf0c8a0), hex(0x6b4a32), ((h >> 12) % 5) / 4.0f), 0.5f + 0.45f * t);
  const float head = length({(fx - 0.5f) / 0.22f, (fy - 0.38f) / 0.26f});
  const float body = length({(fx - 0.5f) / 0.42f, (fy - 1.05f) / 0.45f});
  Rgba c = mix(stand, shirt, 1 - smoothstep(0.9f, 1.05f, body));
  return mix(c, skin, 1 - smoothstep(0.85f, 1.0f, head));
}

// Grass of the pitch in perspective, with mowing stripes and the near half of the markings.
Rgba pitchAt(Vec2 p) {
  const float t = (p.y - kHorizon) / (kHeight - kHorizon);  // 0 far, 1 near
  const float depth = 1 / (t + 0.12f);
  const float halfWidth = 520 + 900 * t;
  const float x = (p.x - kWidth / 2) / halfWidth;  // -1..1 across the pitch
  const float stripe = smoothstep(-0.2f, 0.2f, std::sin(depth * 2.2f));
  Rgba c = mix(hex(0x2f7a35), hex(0x3f9444), stripe);
  c = shade(c, 0.55f + 0.45f * t);
  const float lineWidth = 0.006f + 0.004f * t;
  const float side = std::abs(std::abs(x) - 0.92f);
  const float farLine = std::abs(t - 0.02f);
  const float halfway = std::abs(t - 0.42f) * 4;
  float line = std::min({side, farLine * 2, halfway * 0.5f});
  if (std::abs(x) > 0.92f + lineWidth) c = shade(c, 0.85f);
  // Centre circle seen flat.
  const float circle = std::abs(length({x * 2.2f, (t - 0.42f) * 6}) - 0.62f) * 0.25f;
  line = std::min(line, circle);
  return mix(c, grey(0.92f), 1 - smoothstep(lineWidth * 0.6f, lineWidth, line));
}

Canvas backdrop() {
  Canvas c(static_cast<int>(kWidth), static_cast<int>(kHeight));
  verticalGradient(c, hex(0x081327), hex(0x1c3563));
  // Floodlight haze.
  for (float x : {150.0f, 930.0f}) {
    fill(c, Circle{{x, 240}, 420}, hex(0xdfe9ff, 0.16f), 380);
    fill(c,
         Polygon{{{x - 60, 260},
                  {x + 60, 260},
                  {540 + (x - 540) * 0.2f, kHorizon + 300},
                  {540 + (x - 540) * 0.9f, kHorizon + 300}}},
         hex(0xe8f0ff, 0.05f), 80);
  }
  // Roof and stands.
  fill(c, RoundRect{{-40, 330, kWidth + 40, kRoofBottom}, 0},
       linearGradient({0, 330}, {0, kRoofBottom}, hex(0x20283a), hex(0x0e1320)));
  fill(c, RoundRect{{0, kRoofBottom, kWidth, kHorizon}, 0}, [](Vec2 p) { return crowdAt(p); });
  for (float y = kRoofBottom + 150; y < kHorizon; y += 190)
    fill(c, RoundRect{{0, y, kWidth, y + 10}, 0}, hex(0x0b0f18, 0.8f));
  // Advertising boards along the touchline.
  fill(c, RoundRect{{0, kHorizon - 36, kWidth, kHorizon}, 0}, [](Vec2 p) {
    const int board = static_cast<int>(p.x / 180);
    return board % 2 == 0 ? hex(0x1f4fa8) : hex(0xe2e6ee);
  });
  fill(c, RoundRect{{0, kHorizon, kWidth, kHeight}, 0}, [](Vec2 p) { return pitchAt(p); });
  // Floodlight pylons and their lamp banks.
  for (float x : {150.0f, 930.0f}) {
    fill(c, Segment{{x, 250}, {x, 340}, 14}, hex(0x1a2030));
    fill(c, RoundRect{{x - 80, 170, x + 80, 250}, 8}, hex(0x2a3142));
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 2; ++j) {
        const Vec2 lamp{x - 54 + i * 36.0f, 192 + j * 36.0f};
        fill(c, Circle{lamp, 26}, hex(0xffffff, 0.35f), 22);
        fill(c, Circle{lamp, 12}, hex(0xfbfdff));
      }
  }
  sparkles(c, 12, 14, {0, 0, kWidth, 300}, grey(1, 0.35f));
  return c;
}

}  // namespace

void addBackdropJobs(std::vector<Job>& jobs) {
  jobs.push_back({"background", {"Images/background.jpg"}, [](Output& out) {
                    return out.jpeg("Images/background.jpg", backdrop());
                  }});
}

}  // namespace kv::assetgen
