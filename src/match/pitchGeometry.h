#pragma once
// The one source of the pitch's numbers: the physics bodies, the drawing and the generated
// venue images all read these, so the markings can never disagree with the walls.
// Canvas units, origin top-left, y downwards.

#include "platform/canvas.h"

namespace kv::pitch {

constexpr float kCanvasWidth = kv::kCanvasWidth;
constexpr float kCanvasHeight = kv::kCanvasHeight;
constexpr float kHeaderHeight = 120;

// Play area inside the outer walls: the canvas below the header.
constexpr float kPlayLeft = 0, kPlayRight = kCanvasWidth, kPlayTop = kHeaderHeight, kPlayBottom = kCanvasHeight;

constexpr float kCentreX = 540, kCentreY = 1020;  // centre spot; halfway line at y = kCentreY
constexpr float kAwayGoalLineY = 270;             // top goal, the computer's
constexpr float kHomeGoalLineY = 1770;            // bottom goal, the player's
constexpr float kSideLineLeftX = 60, kSideLineRightX = 1020;
constexpr float kGoalMouthLeftX = 315, kGoalMouthRightX = 765;  // 450 wide
constexpr float kGoalDepth = 150;

// Posts run from the play area's edge 145.5 into the pitch, 9 wide, with a round end.
constexpr float kPostLength = 145.5f;
constexpr float kPostWidth = 9;
constexpr float kPostEndRadius = 4.5f;
constexpr float kAwayPostEndY = kPlayTop + kPostLength;     // 265.5
constexpr float kHomePostEndY = kPlayBottom - kPostLength;  // 1774.5

constexpr float kBoxRadius = 225;  // goalkeeper boxes, centred on the goal-line centres
constexpr float kPlayerRadius = 65;
constexpr float kBallRadius = 32.5f;
constexpr float kFlagSize = 116;  // leaves 7 units of ring as the stroke
constexpr float kBallImageSize = 65;

constexpr float kOuterWallThickness = 1;
constexpr float kBoundaryThickness = 4;
constexpr float kCrossbarLength = 459, kCrossbarThickness = 9;
constexpr float kHalfwayBarrierThickness = 4;

// Derived lengths the rules of play speak of.
constexpr float kGoalMouthWidth = kGoalMouthRightX - kGoalMouthLeftX;  // 450
constexpr float kPitchLength = kHomeGoalLineY - kAwayGoalLineY;        // 1500
constexpr float kSideLineLength = kPitchLength;
constexpr float kRoomBesideMouth = (kSideLineRightX - kSideLineLeftX) - kGoalMouthWidth;  // 510
constexpr float kOuterWallLength = kPlayBottom - kPlayTop;                                // 1800
// A ball lying this close to the halfway line belongs to neither half.
constexpr float kHalfwayBand = 4;
// Point mirror through the centre spot: (x, y) -> (kMirrorX - x, kMirrorY - y).
constexpr float kMirrorX = 2 * kCentreX, kMirrorY = 2 * kCentreY;

}  // namespace kv::pitch
