// The knockout bracket: white lines joining the flag places of the knockout view, on transparent.

#include <array>

#include "assets.h"
#include "match/pitchGeometry.h"
#include "motifs.h"

namespace kv::assetgen {

namespace {

namespace pg = kv::pitch;

// Flag centres of the knockout view in canvas units; "from bottom" heights count up from the
// canvas's lower edge. They must match the places where the view puts the 87 x 87 flags.
constexpr float kFlagRadius = 87 / 2.0f;
constexpr std::array<float, 8> kRoundOf16X = {85, 215, 345, 475, 605, 735, 865, 995};
constexpr float kRoundOf16Top = 200, kRoundOf16FromBottom = 380;
constexpr std::array<float, 4> kQuarterFinalX = {150, 410, 670, 930};
constexpr float kQuarterFinalTop = 390, kQuarterFinalFromBottom = 570;
constexpr std::array<float, 2> kSemiFinalX = {280, 800};
constexpr float kSemiFinalTop = 580, kSemiFinalFromBottom = 760;
constexpr float kFinalX = 540, kThirdPlaceX = 135;
constexpr float kFinalTop = 770, kFinalFromBottom = 950;

constexpr float kLineWidth = 6;
constexpr float kSlotRadius = kFlagRadius + 5;
const Rgba kLine = grey(1, 0.92f);

// The picture starts below the header bar; its y is the canvas y less the header.
float imageY(float canvasY) { return canvasY - pg::kHeaderHeight; }
float imageYFromBottom(float fromBottom) { return imageY(pg::kCanvasHeight - fromBottom); }

void slot(Canvas& c, Vec2 at) { fill(c, ring(at, kSlotRadius, 4), kLine); }

// Joins two flags of one round to the winner's place in the next, with a square bracket.
void join(Canvas& c, float leftX, float rightX, float fromY, float toX, float toY) {
  const float down = toY > fromY ? 1 : -1;
  const float start = fromY + down * kSlotRadius, end = toY - down * kSlotRadius;
  const float midY = (start + end) / 2;
  fill(c, Segment{{leftX, start}, {leftX, midY}, kLineWidth}, kLine);
  fill(c, Segment{{rightX, start}, {rightX, midY}, kLineWidth}, kLine);
  fill(c, Segment{{leftX, midY}, {rightX, midY}, kLineWidth}, kLine);
  fill(c, Segment{{toX, midY}, {toX, end}, kLineWidth}, kLine);
}

template <size_t N, size_t M>
void round(Canvas& c, const std::array<float, N>& fromX, float fromY, const std::array<float, M>& toX, float toY) {
  for (size_t i = 0; i < M; ++i) join(c, fromX[2 * i], fromX[2 * i + 1], fromY, toX[i], toY);
  for (float x : fromX) slot(c, {x, fromY});
}

// A small cup between the two finalists.
void cup(Canvas& c, Vec2 at) {
  const Polygon bowl{{at + Vec2{-26, -30}, at + Vec2{26, -30}, at + Vec2{18, -4}, at + Vec2{6, 6}, at + Vec2{-6, 6},
                      at + Vec2{-18, -4}}};
  fill(c, bowl, kLine);
  fill(c, intersect(ring(at + Vec2{-26, -20}, 11, 5), HalfPlane{at + Vec2{-26, 0}, {1, 0}}), kLine);
  fill(c, intersect(ring(at + Vec2{26, -20}, 11, 5), HalfPlane{at + Vec2{26, 0}, {-1, 0}}), kLine);
  fill(c, RoundRect{{at.x - 4, at.y + 4, at.x + 4, at.y + 20}, 2}, kLine);
  fill(c, RoundRect{{at.x - 17, at.y + 20, at.x + 17, at.y + 30}, 3}, kLine);
}

// A medal between the two teams of the match for third place.
void medal(Canvas& c, Vec2 at) {
  fill(c, Polygon{{at + Vec2{-14, -30}, at + Vec2{-4, -30}, at + Vec2{6, -8}, at + Vec2{-4, -8}}}, kLine);
  fill(c, Polygon{{at + Vec2{14, -30}, at + Vec2{4, -30}, at + Vec2{-6, -8}, at + Vec2{4, -8}}}, kLine);
  fill(c, ring(at + Vec2{0, 8}, 15, 5), kLine);
  fill(c, Circle{at + Vec2{0, 8}, 7}, kLine);
}

Canvas brackets() {
  const int w = static_cast<int>(pg::kCanvasWidth), h = static_cast<int>(pg::kCanvasHeight - pg::kHeaderHeight);
  Canvas c(w, h);
  const float r16Top = imageY(kRoundOf16Top), r16Bottom = imageYFromBottom(kRoundOf16FromBottom);
  const float qfTop = imageY(kQuarterFinalTop), qfBottom = imageYFromBottom(kQuarterFinalFromBottom);
  const float sfTop = imageY(kSemiFinalTop), sfBottom = imageYFromBottom(kSemiFinalFromBottom);
  const float finalTop = imageY(kFinalTop), finalBottom = imageYFromBottom(kFinalFromBottom);
  const std::array<float, 1> finalX = {kFinalX};
  round(c, kRoundOf16X, r16Top, kQuarterFinalX, qfTop);
  round(c, kRoundOf16X, r16Bottom, kQuarterFinalX, qfBottom);
  round(c, kQuarterFinalX, qfTop, kSemiFinalX, sfTop);
  round(c, kQuarterFinalX, qfBottom, kSemiFinalX, sfBottom);
  round(c, kSemiFinalX, sfTop, finalX, finalTop);
  round(c, kSemiFinalX, sfBottom, finalX, finalBottom);
  for (float y : {finalTop, finalBottom}) {
    slot(c, {kFinalX, y});
    slot(c, {kThirdPlaceX, y});
  }
  const float between = (finalTop + finalBottom) / 2;
  cup(c, {kFinalX, between});
  medal(c, {kThirdPlaceX, between});
  return c;
}

}  // namespace

void addBracketJobs(std::vector<Job>& jobs) { jobs.push_back(pngJob("brackets", "Images/brackets.png", brackets)); }

}  // namespace kv::assetgen
