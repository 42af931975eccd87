#pragma once
// Surface patterns of the balls, as functions of a direction on the unit sphere.

#include "color.h"
#include "sphere.h"

namespace kv::assetgen {

struct BallSurface {
  Rgba colour;
  Vec3 bump{};         // tilt of the surface normal, in pattern space (grooves, dimples)
  float gloss = 0.3f;  // strength of the highlight
};

BallSurface oldBall(Vec3 q);
BallSurface leatherBall(Vec3 q);
BallSurface basketballBall(Vec3 q);
BallSurface volleyballBall(Vec3 q);
BallSurface tennisBall(Vec3 q);
BallSurface clubChampionshipBall(Vec3 q);
BallSurface golfBall(Vec3 q);
BallSurface worldCupBall(Vec3 q);
BallSurface plainBall(Vec3 q);  // under the question mark of "random"

}  // namespace kv::assetgen
