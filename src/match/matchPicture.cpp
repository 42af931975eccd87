/*
 * Copies a match out of the engine into plain values and blends two such copies. bodiesOf and
 * headerOf only read the engine, narrowing its numbers to floats and its texts to fixed arrays, so
 * a copy stays as it was when the engine moves on. between works on copies alone and needs no
 * engine.
 */
#include "match/matchPicture.h"

#include <algorithm>
#include <cstring>

#include "match/matchEngine.h"

namespace kv {

namespace {

// Cuts the text to N - 1 characters so the closing zero fits: 30 characters become 23 in an array
// of 24. Elements past the zero are not cleared, and comparing headers compares whole arrays, so
// the target must start zeroed, as in headerOf.
template <std::size_t N>
void copyText(std::array<char, N>& to, std::string_view from) {
  const std::size_t n = std::min(from.size(), N - 1);
  std::memcpy(to.data(), from.data(), n);
  to[n] = '\0';
}

float lerp(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace

MatchBodies bodiesOf(const MatchEngine& engine) {
  MatchBodies b;
  for (Side side : {Side::home, Side::away})
    for (int i = 0; i < engine.playersPerSide(); ++i) {
      const PlayerView p = engine.player(side, i);
      // Away players start at index 4 whatever the mode, so away player 1 is at 5 even with two a
      // side; unused places stay at 0, 0.
      b.players[static_cast<std::size_t>((side == Side::home ? 0 : kMaxPlayersPerSide) + i)] = {
          static_cast<float>(p.position.x), static_cast<float>(p.position.y)};
    }
  const BallView ball = engine.ball();
  b.ball = {static_cast<float>(ball.position.x), static_cast<float>(ball.position.y)};
  b.ballRotation = static_cast<float>(ball.rotation);
  if (const auto held = engine.touch().held()) {
    b.held = static_cast<std::int8_t>(*held);
    b.heldRing = engine.touch().ringColour(*held);
  }
  if (const TouchControl* away = engine.touch(Side::away); away && away->held()) {
    b.awayHeld = static_cast<std::int8_t>(*away->held());
    b.awayHeldRing = away->ringColour(*away->held());
  }
  b.countdownLevel = engine.countdownColour().g;
  return b;
}

MatchHeader headerOf(const MatchEngine& engine) {
  MatchHeader h;
  copyText(h.score, engine.scoreText());
  copyText(h.centre, engine.centreText());
  h.centreColour = engine.centreColour();
  copyText(h.countdown, engine.countdownText());
  return h;
}

MatchBodies between(const MatchBodies& from, const MatchBodies& to, float fraction) {
  if (to.placed) return from;
  // The copy keeps the earlier picture's held players, rings and countdown level, as an index has
  // no halfway value.
  MatchBodies b = from;
  for (std::size_t i = 0; i < b.players.size(); ++i)
    b.players[i] = {lerp(from.players[i].x, to.players[i].x, fraction),
                    lerp(from.players[i].y, to.players[i].y, fraction)};
  b.ball = {lerp(from.ball.x, to.ball.x, fraction), lerp(from.ball.y, to.ball.y, fraction)};
  b.ballRotation = lerp(from.ballRotation, to.ballRotation, fraction);
  return b;
}

}  // namespace kv
