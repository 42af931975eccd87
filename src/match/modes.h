#pragma once
// The three match modes differ only in data: players a side, which of them keep goal,
// collision filters, which static bodies stand on the pitch, kick-off spots and the
// computer's routine. One engine plays all three from these tables.
#include <array>
#include <cstdint>
#include <string_view>

#include "match/pitchGeometry.h"
#include "match/vectors.h"

namespace kv {

enum class MatchMode : std::uint8_t { fourASide, twoVsTwo, halfline };
enum class Side : std::uint8_t { home, away };  // home: the player's side, bottom goal
enum class ComputerRoutine : std::uint8_t { fourASide, twoVsTwo, halfline };

constexpr Side otherSide(Side s) { return s == Side::home ? Side::away : Side::home; }

struct Filter {
  std::uint16_t category = 1;
  std::uint16_t mask = 0xFFFF;
};

struct PlayerSlot {
  bool goalkeeper = false;
  Filter filter;
  Vec2 kickOff;
};

constexpr int kMaxPlayersPerSide = 4;

struct ModeRules {
  MatchMode mode;
  std::string_view label;
  int playersPerSide;
  std::array<PlayerSlot, kMaxPlayersPerSide> home;
  std::array<PlayerSlot, kMaxPlayersPerSide> away;
  Vec2 ballKickOff;
  Filter outerWalls, ballBoundary, posts, ball;
  bool goalkeeperBoxes;  // the half-circular boxes only the goalkeeper may enter
  Filter homeBox, awayBox;
  bool halfwayBarrier;  // keeps each single player in its own half
  Filter barrier;
  bool sideCountdown;  // a ball left ten seconds in a half is a goal against that half
  ComputerRoutine routine;

  const PlayerSlot& slot(Side side, int index) const {
    return side == Side::home ? home[static_cast<std::size_t>(index)] : away[static_cast<std::size_t>(index)];
  }
};

// Collision categories are one bit each, named below per mode; a body's mask is the union
// of the categories it meets, and two bodies meet only when each one's mask holds the
// other's category. The outer walls and the posts are the first category in every mode.
constexpr std::uint16_t kWallBit = 1 << 0;
constexpr std::uint16_t kEveryBit = 0xFFFF;

// Posts stop everything.
constexpr Filter kPostFilter{kWallBit, kEveryBit};

namespace boxedCategories {  // four-a-side and two-a-side
constexpr std::uint16_t kHomeFieldBit = 1 << 1;
constexpr std::uint16_t kHomeKeeperBit = 1 << 2;
constexpr std::uint16_t kAwayFieldBit = 1 << 3;
constexpr std::uint16_t kAwayKeeperBit = 1 << 4;
constexpr std::uint16_t kHomeBoxBit = 1 << 5;
constexpr std::uint16_t kAwayBoxBit = 1 << 6;
constexpr std::uint16_t kBallBit = 1 << 7;
constexpr std::uint16_t kBallBoundaryBit = 1 << 8;
constexpr std::uint16_t kPlayerBits = kHomeFieldBit | kHomeKeeperBit | kAwayFieldBit | kAwayKeeperBit;
constexpr std::uint16_t kBoxBits = kHomeBoxBit | kAwayBoxBit;

constexpr Filter kOuterWalls{kWallBit, kPlayerBits | kBoxBits | kBallBit | kBallBoundaryBit};
// A field player meets every player, the walls, the ball and its own goalkeeper's box,
// which keeps it out; the other side's box lets it through.
constexpr Filter kHomeField{kHomeFieldBit, kWallBit | kPlayerBits | kHomeBoxBit | kBallBit};
constexpr Filter kAwayField{kAwayFieldBit, kWallBit | kPlayerBits | kAwayBoxBit | kBallBit};
// A goalkeeper crosses both boxes.
constexpr Filter kHomeKeeper{kHomeKeeperBit, kWallBit | (kPlayerBits & ~kHomeKeeperBit) | kBallBit};
constexpr Filter kAwayKeeper{kAwayKeeperBit, kWallBit | (kPlayerBits & ~kAwayKeeperBit) | kBallBit};
constexpr Filter kHomeBox{kHomeBoxBit, kHomeFieldBit};
constexpr Filter kAwayBox{kAwayBoxBit, kAwayFieldBit};
// The ball crosses the boxes and is kept on the pitch by its own boundary lines.
constexpr Filter kBall{kBallBit, kWallBit | kPlayerBits | kBallBoundaryBit};
constexpr Filter kBallBoundary{kBallBoundaryBit, kBallBit};
}  // namespace boxedCategories

namespace halflineCategories {
constexpr std::uint16_t kHomeBit = 1 << 1;
constexpr std::uint16_t kAwayBit = 1 << 2;
constexpr std::uint16_t kBarrierBit = 1 << 3;
constexpr std::uint16_t kBallBit = 1 << 4;
constexpr std::uint16_t kBallBoundaryBit = 1 << 5;

constexpr Filter kOuterWalls{kWallBit, kHomeBit | kAwayBit | kBallBit};
constexpr Filter kHome{kHomeBit, kWallBit | kAwayBit | kBarrierBit | kBallBit};
constexpr Filter kAway{kAwayBit, kWallBit | kHomeBit | kBarrierBit | kBallBit};
// The halfway barrier keeps each player in its own half and lets the ball through.
constexpr Filter kBarrier{kBarrierBit, kHomeBit | kAwayBit};
constexpr Filter kBall{kBallBit, kWallBit | kHomeBit | kAwayBit | kBallBoundaryBit};
constexpr Filter kBallBoundary{kBallBoundaryBit, kBallBit};
}  // namespace halflineCategories

constexpr Vec2 kBallKickOff{pitch::kCentreX, pitch::kCentreY};

// A goalkeeper's and a field player's place in a side, at its kick-off spot.
constexpr PlayerSlot keeperAt(Filter filter, Vec2 kickOff) {
  return {.goalkeeper = true, .filter = filter, .kickOff = kickOff};
}
constexpr PlayerSlot fieldPlayerAt(Filter filter, Vec2 kickOff) {
  return {.goalkeeper = false, .filter = filter, .kickOff = kickOff};
}

// clang-format off: the rule tables are laid out as the rules read.
constexpr ModeRules kFourASideRules{
    .mode = MatchMode::fourASide,
    .label = "4-a-side",
    .playersPerSide = 4,
    .home = {keeperAt(boxedCategories::kHomeKeeper, {540, 1670}),
             fieldPlayerAt(boxedCategories::kHomeField, {290, 1320}),
             fieldPlayerAt(boxedCategories::kHomeField, {790, 1320}),
             fieldPlayerAt(boxedCategories::kHomeField, {540, 1250})},
    .away = {keeperAt(boxedCategories::kAwayKeeper, {540, 370}), fieldPlayerAt(boxedCategories::kAwayField, {290, 720}),
             fieldPlayerAt(boxedCategories::kAwayField, {790, 720}),
             fieldPlayerAt(boxedCategories::kAwayField, {540, 790})},
    .ballKickOff = kBallKickOff,
    .outerWalls = boxedCategories::kOuterWalls,
    .ballBoundary = boxedCategories::kBallBoundary,
    .posts = kPostFilter,
    .ball = boxedCategories::kBall,
    .goalkeeperBoxes = true,
    .homeBox = boxedCategories::kHomeBox,
    .awayBox = boxedCategories::kAwayBox,
    .halfwayBarrier = false,
    .barrier = {},
    .sideCountdown = false,
    .routine = ComputerRoutine::fourASide};

constexpr ModeRules kTwoVsTwoRules{.mode = MatchMode::twoVsTwo,
                                   .label = "2 vs 2",
                                   .playersPerSide = 2,
                                   .home = {keeperAt(boxedCategories::kHomeKeeper, {540, 1670}),
                                            fieldPlayerAt(boxedCategories::kHomeField, {540, 1320})},
                                   .away = {keeperAt(boxedCategories::kAwayKeeper, {540, 370}),
                                            fieldPlayerAt(boxedCategories::kAwayField, {540, 720})},
                                   .ballKickOff = kBallKickOff,
                                   .outerWalls = boxedCategories::kOuterWalls,
                                   .ballBoundary = boxedCategories::kBallBoundary,
                                   .posts = kPostFilter,
                                   .ball = boxedCategories::kBall,
                                   .goalkeeperBoxes = true,
                                   .homeBox = boxedCategories::kHomeBox,
                                   .awayBox = boxedCategories::kAwayBox,
                                   .halfwayBarrier = false,
                                   .barrier = {},
                                   .sideCountdown = false,
                                   .routine = ComputerRoutine::twoVsTwo};

constexpr ModeRules kHalflineRules{.mode = MatchMode::halfline,
                                   .label = "halfline",
                                   .playersPerSide = 1,
                                   .home = {fieldPlayerAt(halflineCategories::kHome, {540, 1470})},
                                   .away = {fieldPlayerAt(halflineCategories::kAway, {540, 570})},
                                   .ballKickOff = kBallKickOff,
                                   .outerWalls = halflineCategories::kOuterWalls,
                                   .ballBoundary = halflineCategories::kBallBoundary,
                                   .posts = kPostFilter,
                                   .ball = halflineCategories::kBall,
                                   .goalkeeperBoxes = false,
                                   .homeBox = {},
                                   .awayBox = {},
                                   .halfwayBarrier = true,
                                   .barrier = halflineCategories::kBarrier,
                                   .sideCountdown = true,
                                   .routine = ComputerRoutine::halfline};
// clang-format on

constexpr std::array<const ModeRules*, 3> kModeRules{&kFourASideRules, &kTwoVsTwoRules, &kHalflineRules};

// "4-a-side", "2 vs 2"; any other value plays as halfline.
MatchMode modeFromLabel(std::string_view label);
const ModeRules& modeRules(MatchMode mode);
inline const ModeRules& modeRules(std::string_view label) { return modeRules(modeFromLabel(label)); }

}  // namespace kv
