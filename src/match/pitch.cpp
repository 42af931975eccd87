/*
 * Builds the bodies of a match in the physics world and puts the moving ones back on their
 * kick-off spots. The constructor lays the static bodies the mode's rule table asks for, then
 * creates the players and the ball with materials scaled by venue and ball. Body ids are kept in
 * two arrangements: players_ finds a player by side and index, while moving_ is one run with the
 * ball first and the players behind it, so the players can be handed to the physics as a single
 * span.
 */
#include "match/pitch.h"

#include "match/pitchGeometry.h"

namespace kv {

using namespace pitch;

// A venue the table does not list gets the first row's grip, so the table must not be empty.
double venueGrip(std::string_view venue) {
  for (const VenueGrip& entry : kVenueGrips)
    if (entry.venue == venue) return entry.grip;
  return kVenueGrips[0].grip;
}

// Falls back to the first row like venueGrip, and returns a reference into the table rather than a
// copy.
const BallFeel& ballFeel(std::string_view ball) {
  for (const BallFeel& entry : kBallFeels)
    if (entry.ball == ball) return entry;
  return kBallFeels[0];
}

namespace {

// The kind is left at BodyDef's default, which the static bodies use; a moving body has to set it
// afterwards.
BodyDef box(double x, double y, double width, double height, Filter filter) {
  BodyDef def;
  def.shape = BodyShape::box;
  def.x = x;
  def.y = y;
  def.width = width;
  def.height = height;
  def.category = filter.category;
  def.mask = filter.mask;
  return def;
}

// Sets no shape, so it relies on the default shape of BodyDef, where box has to name its own.
BodyDef circle(double x, double y, double radius, Filter filter) {
  BodyDef def;
  def.x = x;
  def.y = y;
  def.radius = radius;
  def.category = filter.category;
  def.mask = filter.mask;
  return def;
}

}  // namespace

// Grip scales only the damping: a grip of 2 doubles it and leaves density, friction and bounce
// alone.
BodyDef playerBodyDef(const PlayerSlot& slot, double grip) {
  BodyDef def = circle(slot.kickOff.x, slot.kickOff.y, kPlayerRadius, slot.filter);
  def.kind = BodyKind::moving;
  def.density = kPlayerMaterial.density;
  def.friction = kPlayerMaterial.friction;
  def.restitution = kPlayerMaterial.bounce;
  def.linearDamping = kPlayerMaterial.damping * grip;
  return def;
}

BodyDef ballBodyDef(const ModeRules& rules, double grip, const BallFeel& feel) {
  BodyDef def = circle(rules.ballKickOff.x, rules.ballKickOff.y, kBallRadius, rules.ball);
  def.kind = BodyKind::moving;
  def.density = kBallMaterial.density * feel.density;
  def.friction = kBallMaterial.friction * feel.friction;
  def.restitution = kBallMaterial.bounce * feel.bounce;
  // The feel's friction counts here as well as in the contact friction above: with a friction
  // factor of 1.5 and a grip of 2, the damping is three times the material's.
  def.linearDamping = kBallMaterial.damping * feel.friction * grip;
  // Moving bodies never pass through the static lines (the engine sweeps them against
  // static bodies always); the ball is far wider than any line, so no bullet is needed.
  return def;
}

Pitch::Pitch(Physics& physics, const ModeRules& rules, std::string_view venue, std::string_view ball)
    : physics_(physics), rules_(rules) {
  buildWalls();
  buildBallBoundary();
  buildPosts();
  if (rules_.goalkeeperBoxes) buildBoxes();
  if (rules_.halfwayBarrier) buildBarrier();

  const double grip = venueGrip(venue);
  const BallFeel& feel = ballFeel(ball);
  // Players stand at their kick-off spots from the start, so a step before the first
  // tick cannot blow a heap of bodies on the centre spot apart.
  for (Side side : {Side::home, Side::away})
    for (int i = 0; i < rules_.playersPerSide; ++i) {
      const BodyId id = physics_.createBody(playerBodyDef(rules_.slot(side, i), grip));
      players_[sideIndex(side)][static_cast<std::size_t>(i)] = id;
      // Place 0 is left for the ball. With four a side, the home players take 1 to 4 and the away
      // players 5 to 8.
      moving_[1 + playerCount_++] = id;
    }
  const BodyDef ballDef = ballBodyDef(rules_, grip, feel);
  // Taken from the finished definition, so it is the bounce with the ball's feel already applied.
  ballBounce_ = ballDef.restitution;
  ball_ = physics_.createBody(ballDef);
  moving_[0] = ball_;
  world_ = physics_.worldNumber();  // after the bodies: the first one starts a world that was not running
}

// The static bodies are all made through here, so statics_ lists them in the order they were
// created.
BodyId Pitch::addStatic(BodyDef def) {
  const BodyId id = physics_.createBody(def);
  statics_.push_back(id);
  return id;
}

void Pitch::buildWalls() {
  const Filter f = rules_.outerWalls;
  const double t = kOuterWallThickness;
  const double width = kPlayRight - kPlayLeft;
  // Centred one thickness outside the play area's edges (y 119 and 1921, x -1 and 1081).
  addStatic(box(kCentreX, kPlayTop - t, width, t, f));
  addStatic(box(kCentreX, kPlayBottom + t, width, t, f));
  addStatic(box(kPlayLeft - t, kCentreY, t, kOuterWallLength, f));
  addStatic(box(kPlayRight + t, kCentreY, t, kOuterWallLength, f));
}

// Each goal line is laid as two pieces with the goal mouth left open between them, so the ball can
// cross the line there and nowhere else.
void Pitch::buildBallBoundary() {
  const Filter f = rules_.ballBoundary;
  const double t = kBoundaryThickness;
  const double besideMouth = kGoalMouthLeftX - kSideLineLeftX;  // 255 on each side
  for (double lineY : {static_cast<double>(kAwayGoalLineY), static_cast<double>(kHomeGoalLineY)}) {
    // A box is placed by its centre, so a piece 255 long sits 127.5 in from the side line and ends
    // at the edge of the mouth.
    addStatic(box(kSideLineLeftX + besideMouth / 2, lineY, besideMouth, t, f));
    addStatic(box(kSideLineRightX - besideMouth / 2, lineY, besideMouth, t, f));
  }
  addStatic(box(kSideLineLeftX, kCentreY, t, kSideLineLength, f));
  addStatic(box(kSideLineRightX, kCentreY, t, kSideLineLength, f));
}

// Each edge of the mouth gets a box and a circle at both ends of the pitch, eight bodies in all.
// The boxes start at the play area's edge and reach inwards, hence the half length added at the
// top and subtracted at the bottom.
void Pitch::buildPosts() {
  const Filter f = rules_.posts;
  for (double postX : {static_cast<double>(kGoalMouthLeftX), static_cast<double>(kGoalMouthRightX)}) {
    addStatic(box(postX, kPlayTop + kPostLength / 2, kPostWidth, kPostLength, f));
    addStatic(circle(postX, kAwayPostEndY, kPostEndRadius, f));
    addStatic(box(postX, kPlayBottom - kPostLength / 2, kPostWidth, kPostLength, f));
    addStatic(circle(postX, kHomePostEndY, kPostEndRadius, f));
  }
}

// Whole circles centred on the goal lines, so half of each lies behind its line.
void Pitch::buildBoxes() {
  addStatic(circle(kCentreX, kHomeGoalLineY, kBoxRadius, rules_.homeBox));
  addStatic(circle(kCentreX, kAwayGoalLineY, kBoxRadius, rules_.awayBox));
}

// Spans the full width of the play area, so a player finds no gap at the sides.
void Pitch::buildBarrier() {
  addStatic(box(kCentreX, kCentreY, kPlayRight - kPlayLeft, kHalfwayBarrierThickness, rules_.barrier));
}

double Pitch::ballRadius() const { return kBallRadius; }

// Moves the existing bodies instead of making new ones, so stored ids stay valid. Velocities are
// cleared too, or a body would carry its motion from the last play into the kick-off.
void Pitch::placeForKickOff() {
  for (Side side : {Side::home, Side::away})
    for (int i = 0; i < rules_.playersPerSide; ++i) {
      const BodyId id = player(side, i);
      const Vec2 spot = rules_.slot(side, i).kickOff;
      physics_.setPosition(id, spot.x, spot.y);
      physics_.setLinearVelocity(id, 0, 0);
    }
  physics_.setPosition(ball_, rules_.ballKickOff.x, rules_.ballKickOff.y);
  physics_.setLinearVelocity(ball_, 0, 0);
  physics_.setAngularVelocity(ball_, 0);
}

[[gnu::hot]] void Pitch::keepUpright() {
  // The span starts at the second element to leave out the ball, which has to stay free to roll.
  if (inItsWorld()) physics_.keepUpright(std::span<const BodyId>(moving_.data() + 1, playerCount_));
}

// Looks only at the places the mode fills, since the rest of each side's array holds no player's
// id.
bool Pitch::isPlayerBody(BodyId id) const {
  for (const auto& side : players_)
    for (int i = 0; i < rules_.playersPerSide; ++i)
      if (side[static_cast<std::size_t>(i)] == id) return true;
  return false;
}

}  // namespace kv
