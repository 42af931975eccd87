#pragma once
// What a match shows at one moment, taken from the engine: where the bodies are drawn, the
// ring of each player a finger holds (every other ring rests), and the header's texts. The match
// scene draws the engine's picture every frame; a replay keeps one for every step of its
// match and draws those, so both draw the very same thing.
#include <array>
#include <cstdint>

#include "match/modes.h"
#include "match/touchControl.h"

namespace kv {

class MatchEngine;

struct BodyPose {
  float x = 0, y = 0;
};

// Kept for every step of a replay, so it stays small: about a hundred bytes.
struct MatchBodies {
  std::array<BodyPose, 2 * kMaxPlayersPerSide> players{};  // home 0..3, then away 0..3
  BodyPose ball;
  float ballRotation = 0;  // degrees clockwise
  std::int8_t held = -1;   // the home player held, whose ring shows the charge
  Rgb heldRing;
  std::int8_t awayHeld = -1;  // with both sides human, the away player held, and its ring
  Rgb awayHeldRing;
  float countdownLevel = 1;  // halfline: the countdown's colour is (1, level, level)
  bool placed = false;       // everybody was just put on the kick-off spots: no sweep into it

  const BodyPose& player(Side side, int index) const {
    return players[static_cast<std::size_t>((side == Side::home ? 0 : kMaxPlayersPerSide) + index)];
  }
};

// Changes about once a second: a replay keeps one whenever it changes.
struct MatchHeader {
  std::array<char, 24> score{};
  std::array<char, 24> centre{};  // the clock "1:00" or "3 to win"
  Rgb centreColour;
  std::array<char, 8> countdown{};  // halfline only
  friend bool operator==(const MatchHeader&, const MatchHeader&) = default;
};

// As the engine has them now (bodies where they are drawn).
MatchBodies bodiesOf(const MatchEngine& engine);
MatchHeader headerOf(const MatchEngine& engine);

// The same pose a fraction of the way from one picture to the next (a replay slowed down);
// into a kick-off the bodies jump, as they do in the match.
MatchBodies between(const MatchBodies& from, const MatchBodies& to, float fraction);

}  // namespace kv
