#pragma once
// How a match is drawn: the venue image under everything, the rings, the flags and the ball,
// the goals with their nets, and the header with score, clock (or goal target), halfline
// countdown and pause button. Built once for a set-up; each frame it shows a picture. The
// match scene and the replay screen both draw through it, so a replay looks as the match did.
// Between two people, player 2 reads from the top edge: beside the top goal lie their score
// (their own goals first, by their flag) and the clock, turned half a turn, drawn on the
// pitch under the players like its markings.
#include "match/matchPicture.h"
#include "match/matchSetup.h"
#include "match/modes.h"
#include "platform/display.h"

namespace kv {

class MatchView {
public:
  // Builds everything in `parent` for the set-up's mode.
  MatchView(Node* parent, const MatchSetup& setup);

  void show(const MatchBodies& bodies);
  void show(const MatchHeader& header);

  // The venue image covers the canvas: the match takes the finger there, everywhere.
  Node* venue() const { return venue_; }
  Node* pauseButton() const { return pauseButton_; }

private:
  void buildGoal(Node* layer, float edgeY, float inward);
  void buildHeader(const MatchSetup& setup);
  void buildTopReadout(Node* parent, const MatchSetup& setup);

  const ModeRules& rules_;
  Node* venue_ = nullptr;
  Node* rings_[2][kMaxPlayersPerSide] = {};
  Node* flags_[2][kMaxPlayersPerSide] = {};
  Node* ball_ = nullptr;
  Node* score_ = nullptr;
  Node* centre_ = nullptr;
  Node* countdown_ = nullptr;
  Node* pauseButton_ = nullptr;
  Node* topScore_ = nullptr;  // player 2's turned texts, two players only
  Node* topCentre_ = nullptr;
  Node* topCountdown_ = nullptr;
};

}  // namespace kv
