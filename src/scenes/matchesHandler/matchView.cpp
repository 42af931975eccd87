/*
 * Builds the whole picture of a match once, as a tree of nodes, and afterwards only moves,
 * recolours and relabels those nodes. The constructor makes the venue first, because the header
 * hangs from the venue's parent, and adds the other layers in the order they are to lie over it.
 * The two show methods then copy a picture into the kept nodes, one for the bodies and one for the
 * header texts. Nodes that depend on the mode or on a second human player stay null when they are
 * not built, and the show methods test for that.
 */
#include "scenes/matchesHandler/matchView.h"

#include "match/pitchGeometry.h"
#include "scenes/ui/look.h"

namespace kv {

namespace {

namespace g = pitch;

constexpr Color kPostGrey{0.7f, 0.7f, 0.7f, 1};
constexpr Color kNetWhite{1, 1, 1, 0.55f};
constexpr Color kHeaderBand{0.05f, 0.1f, 0.35f, 0.85f};
constexpr float kHeaderFlag = 72;
constexpr float kPauseButton = 75;
// Player 2's readout: in the corners beside the top goal, behind its line.
constexpr float kHalfTurn = 180;
constexpr float kTopReadoutY = (g::kPlayTop + g::kAwayGoalLineY) / 2;
constexpr float kTopScoreX = (g::kSideLineLeftX + g::kGoalMouthLeftX) / 2;
constexpr float kTopClockX = (g::kGoalMouthRightX + g::kSideLineRightX) / 2;
constexpr float kTopFlag = 56, kTopFlagOffset = 85;
// The flags reach 85 + 28 = 113 units from the plate's middle and the plate 118, which leaves 5
// units of margin at each end.
constexpr float kTopPlateW = 236, kTopPlateH = 92;
constexpr Color kTopPlate{0.05f, 0.1f, 0.35f, 0.6f};

// "2 - 1" seen from the other end: "1 - 2".
std::string turnedScore(const char* score) {
  // For "2 - 1" the separator is found at 1, so the text from 4 on, "1", goes first and "2" last.
  // A text without the separator comes back unchanged.
  const std::string text(score);
  const auto dash = text.find(" - ");
  return dash == std::string::npos ? text : text.substr(dash + 3) + " - " + text.substr(0, dash);
}

Node* turned(Node* node) {
  node->rotation = kHalfTurn;
  return node;
}

Color toColor(Rgb c) { return {c.r, c.g, c.b, 1}; }

}  // namespace

MatchView::MatchView(Node* v, const MatchSetup& setup) : rules_(modeRules(setup.mode)) {
  venue_ = newImage(v, setup.venueImage, g::kCanvasWidth / 2, g::kCanvasHeight / 2, g::kCanvasWidth, g::kCanvasHeight);
  // Built before the ring and flag layers so that it lies beneath the players.
  if (setup.bothHuman) buildTopReadout(v, setup);
  // Two layers rather than one group per player: where players crowd together, no ring covers
  // another player's flag. The ball joins the flag layer last, above the flags.
  Node* ringLayer = newGroup(v);
  Node* flagLayer = newGroup(v);
  for (int side = 0; side < 2; ++side) {
    const std::string& flag = side == 0 ? setup.homeFlag : setup.awayFlag;
    for (int i = 0; i < rules_.playersPerSide; ++i) {
      rings_[side][i] = newCircle(ringLayer, g::kCentreX, g::kCentreY, g::kPlayerRadius);
      flags_[side][i] = newImage(flagLayer, flag, g::kCentreX, g::kCentreY, g::kFlagSize, g::kFlagSize);
    }
  }
  ball_ = newImage(flagLayer, setup.ballImage, g::kCentreX, g::kCentreY, g::kBallImageSize, g::kBallImageSize);
  Node* goals = newGroup(v);
  buildGoal(goals, g::kPlayTop, +1);
  buildGoal(goals, g::kPlayBottom, -1);
  buildHeader(setup);
}

// Posts, post ends, crossbar and net of the goal whose back is at edgeY; inward is the
// direction of the pitch from there.
void MatchView::buildGoal(Node* layer, float edgeY, float inward) {
  float postEnd = edgeY + inward * g::kPostLength;
  float postMid = edgeY + inward * g::kPostLength / 2;
  float mouth = g::kGoalMouthRightX - g::kGoalMouthLeftX;
  // Strands at sevenths of the depth: 1/7 to 6/7 leave the back edge free and stop short of the
  // crossbar, which stands at 7/7.
  for (int i = 1; i <= 6; ++i)
    newRect(layer, g::kCentreX, edgeY + inward * g::kPostLength * i / 7, mouth, 2, kNetWhite);
  for (int i = 1; i <= 15; ++i)
    newRect(layer, g::kGoalMouthLeftX + mouth * i / 16, postMid, 2, g::kPostLength, kNetWhite);
  for (float x : {g::kGoalMouthLeftX, g::kGoalMouthRightX}) {
    newRect(layer, x, postMid, g::kPostWidth, g::kPostLength, kPostGrey);
    newCircle(layer, x, postEnd, g::kPostEndRadius, kPostGrey);
  }
  newRect(layer, g::kCentreX, postEnd, g::kCrossbarLength, g::kCrossbarThickness, kPostGrey);
}

void MatchView::buildHeader(const MatchSetup& setup) {
  Node* h = newGroup(venue_->parent());
  float mid = g::kHeaderHeight / 2;
  newRect(h, g::kCanvasWidth / 2, mid, g::kCanvasWidth, g::kHeaderHeight, kHeaderBand);
  newImage(h, setup.homeFlag, 70, mid, kHeaderFlag, kHeaderFlag);
  score_ = newText(h, "0 - 0", 205, mid, 40, Align::Center, ui::kWhite);
  newImage(h, setup.awayFlag, 340, mid, kHeaderFlag, kHeaderFlag);
  centre_ = newText(h, "", g::kCentreX, mid, 40, Align::Center, ui::kWhite);
  if (rules_.sideCountdown) countdown_ = newText(h, "10", g::kCentreX + 200, mid, 40, Align::Center, ui::kWhite);
  pauseButton_ = newImage(h, "Images/pauseButton.png", g::kCanvasWidth - 70, mid, kPauseButton, kPauseButton);
  pauseButton_->touchSize = kFingertip;  // a finger beside the picture still pauses
}

// Turned half a turn, left and right swap: player 2's own flag lies to their left, on the
// canvas's right of their score.
void MatchView::buildTopReadout(Node* v, const MatchSetup& setup) {
  Node* r = newGroup(v);
  newRect(r, kTopScoreX, kTopReadoutY, kTopPlateW, kTopPlateH, kTopPlate);
  newRect(r, kTopClockX, kTopReadoutY, kTopPlateW, kTopPlateH, kTopPlate);
  turned(newImage(r, setup.awayFlag, kTopScoreX + kTopFlagOffset, kTopReadoutY, kTopFlag, kTopFlag));
  topScore_ = turned(newText(r, "0 - 0", kTopScoreX, kTopReadoutY, 40, Align::Center, ui::kWhite));
  turned(newImage(r, setup.homeFlag, kTopScoreX - kTopFlagOffset, kTopReadoutY, kTopFlag, kTopFlag));
  // With a countdown the clock moves 45 units right and the countdown stands 85 left of the
  // plate's middle, 130 units between their centres.
  const float clockX = rules_.sideCountdown ? kTopClockX + 45 : kTopClockX;
  topCentre_ = turned(newText(r, "", clockX, kTopReadoutY, 40, Align::Center, ui::kWhite));
  if (rules_.sideCountdown)
    topCountdown_ = turned(newText(r, "10", kTopClockX - kTopFlagOffset, kTopReadoutY, 40, Align::Center, ui::kWhite));
}

void MatchView::show(const MatchBodies& b) {
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < rules_.playersPerSide; ++i) {
      const Side s = side == 0 ? Side::home : Side::away;
      const BodyPose& at = b.player(s, i);
      const bool keeper = rules_.slot(s, i).goalkeeper;
      // The held value is a player's index within the side, so at most one ring a side takes the
      // held colour.
      const bool held = (s == Side::home ? b.held : b.awayHeld) == i;
      Node* ring = rings_[side][i];
      ring->x = at.x;
      ring->y = at.y;
      // Being held comes before being the goalkeeper: a held keeper shows the held colour and gets
      // the keeper's back afterwards.
      ring->fill = toColor(held ? (s == Side::home ? b.heldRing : b.awayHeldRing) : keeper ? kKeeperRing : kFieldRing);
      flags_[side][i]->x = at.x;
      flags_[side][i]->y = at.y;
    }
  ball_->x = b.ball.x;
  ball_->y = b.ball.y;
  ball_->rotation = b.ballRotation;
  // The level fills green and blue alike: 1 gives white, 0.5 a light red, 0 full red.
  if (countdown_) countdown_->fill = toColor({1.0f, b.countdownLevel, b.countdownLevel});
  // Reading countdown_ here needs no test of its own, since both countdowns are built under the
  // same sideCountdown rule.
  if (topCountdown_) topCountdown_->fill = countdown_->fill;
}

void MatchView::show(const MatchHeader& h) {
  score_->setText(h.score.data());
  centre_->setText(h.centre.data());
  centre_->fill = toColor(h.centreColour);
  if (countdown_) countdown_->setText(h.countdown.data());
  // Without the top readout the remaining nodes are null too, so the frame ends here.
  if (!topScore_) return;
  topScore_->setText(turnedScore(h.score.data()));
  topCentre_->setText(h.centre.data());
  topCentre_->fill = centre_->fill;
  if (topCountdown_) topCountdown_->setText(h.countdown.data());
}

}  // namespace kv
