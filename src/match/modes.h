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

// Posts stop everything: the wall category with every bit in the mask.
constexpr Filter kPostFilter{1, 0xFFFF};

namespace boxedCategories {  // four-a-side and two-a-side
constexpr Filter kOuterWalls{1, 510};
constexpr Filter kHomeField{2, 191};
constexpr Filter kHomeKeeper{4, 155};
constexpr Filter kAwayField{8, 223};
constexpr Filter kAwayKeeper{16, 143};
constexpr Filter kHomeBox{32, 2};
constexpr Filter kAwayBox{64, 8};
constexpr Filter kBall{128, 287};
constexpr Filter kBallBoundary{256, 128};
}  // namespace boxedCategories

namespace halflineCategories {
constexpr Filter kOuterWalls{1, 22};
constexpr Filter kHome{2, 29};
constexpr Filter kAway{4, 27};
constexpr Filter kBarrier{8, 6};
constexpr Filter kBall{16, 39};
constexpr Filter kBallBoundary{32, 16};
}  // namespace halflineCategories

constexpr Vec2 kBallKickOff{pitch::kCentreX, pitch::kCentreY};

// clang-format off: the rule tables are laid out as the rules read.
constexpr ModeRules kFourASideRules{MatchMode::fourASide,
                                    "4-a-side",
                                    4,
                                    {{{true, boxedCategories::kHomeKeeper, {540, 1670}},
                                      {false, boxedCategories::kHomeField, {290, 1320}},
                                      {false, boxedCategories::kHomeField, {790, 1320}},
                                      {false, boxedCategories::kHomeField, {540, 1250}}}},
                                    {{{true, boxedCategories::kAwayKeeper, {540, 370}},
                                      {false, boxedCategories::kAwayField, {290, 720}},
                                      {false, boxedCategories::kAwayField, {790, 720}},
                                      {false, boxedCategories::kAwayField, {540, 790}}}},
                                    kBallKickOff,
                                    boxedCategories::kOuterWalls,
                                    boxedCategories::kBallBoundary,
                                    kPostFilter,
                                    boxedCategories::kBall,
                                    true,
                                    boxedCategories::kHomeBox,
                                    boxedCategories::kAwayBox,
                                    false,
                                    {},
                                    false,
                                    ComputerRoutine::fourASide};

constexpr ModeRules kTwoVsTwoRules{
    MatchMode::twoVsTwo,
    "2 vs 2",
    2,
    {{{true, boxedCategories::kHomeKeeper, {540, 1670}}, {false, boxedCategories::kHomeField, {540, 1320}}}},
    {{{true, boxedCategories::kAwayKeeper, {540, 370}}, {false, boxedCategories::kAwayField, {540, 720}}}},
    kBallKickOff,
    boxedCategories::kOuterWalls,
    boxedCategories::kBallBoundary,
    kPostFilter,
    boxedCategories::kBall,
    true,
    boxedCategories::kHomeBox,
    boxedCategories::kAwayBox,
    false,
    {},
    false,
    ComputerRoutine::twoVsTwo};

constexpr ModeRules kHalflineRules{MatchMode::halfline,
                                   "halfline",
                                   1,
                                   {{{false, halflineCategories::kHome, {540, 1470}}}},
                                   {{{false, halflineCategories::kAway, {540, 570}}}},
                                   kBallKickOff,
                                   halflineCategories::kOuterWalls,
                                   halflineCategories::kBallBoundary,
                                   kPostFilter,
                                   halflineCategories::kBall,
                                   false,
                                   {},
                                   {},
                                   true,
                                   halflineCategories::kBarrier,
                                   true,
                                   ComputerRoutine::halfline};
// clang-format on

constexpr std::array<const ModeRules*, 3> kModeRules{&kFourASideRules, &kTwoVsTwoRules, &kHalflineRules};

// "4-a-side", "2 vs 2"; any other value plays as halfline.
MatchMode modeFromLabel(std::string_view label);
const ModeRules& modeRules(MatchMode mode);
inline const ModeRules& modeRules(std::string_view label) { return modeRules(modeFromLabel(label)); }

}  // namespace kv
