#pragma once
// Every body of a match: outer walls, the ball boundary along the lines, posts, the
// goalkeeper boxes or the halfway barrier, the players and the ball, with the venue's
// grip and the ball's feel. Players are looked up by side and index (0 keeps goal when
// the mode has goalkeepers).
#include <array>
#include <string_view>
#include <vector>

#include "match/modes.h"
#include "match/vectors.h"
#include "platform/physics.h"

namespace kv {

struct VenueGrip {
  std::string_view venue;
  double grip;
};

// How much a venue holds rolling bodies back; scales every body's damping.
constexpr std::array<VenueGrip, 7> kVenueGrips{{{"neighborhood", 1},
                                                {"basketball", 0.7},
                                                {"beach", 1.5},
                                                {"striped", 0.8},
                                                {"hockey", 0.2},
                                                {"tennis", 1},
                                                {"chequer", 0.5}}};

struct BallFeel {
  std::string_view ball;
  double friction;  // scales the ball's friction and its damping
  double bounce;
  double density;
};

constexpr std::array<BallFeel, 9> kBallFeels{{{"old", 1, 1, 1},
                                              {"basketball", 0.8, 1.4, 1.4},
                                              {"volleyball", 0.8, 1.2, 0.6},
                                              {"leather", 0.8, 1, 1},
                                              {"ice_hockey", 2, 1, 0.4},
                                              {"tennis", 0.8, 1.6, 1},
                                              {"club_championship", 0.7, 1.3, 0.8},
                                              {"golf", 0.5, 1, 1},
                                              {"world_cup", 0.6, 1.2, 0.9}}};

// Unknown names feel like the first entry ("neighborhood", "old").
double venueGrip(std::string_view venue);
const BallFeel& ballFeel(std::string_view ball);

struct BodyMaterial {
  double density, friction, bounce, damping;
};
constexpr BodyMaterial kPlayerMaterial{5, 0.6, 0.3, 0.5};  // damping times the venue's grip
constexpr BodyMaterial kBallMaterial{1, 0.3, 0.5, 0.3};    // each times the ball's factor

BodyDef playerBodyDef(const PlayerSlot& slot, double grip);
BodyDef ballBodyDef(const ModeRules& rules, double grip, const BallFeel& feel);

// Where the moving bodies stood when the pitch read them. A match reads them once a tick and
// every rule of that tick (the goal and halfline checks, both computers) looks here rather
// than asking the world again; launches change velocities, never positions, so it holds for
// the whole tick unless the bodies are put back for a kick-off. (Velocities are asked for
// only when a computer moves, a few times a second, so they are not read every tick.)
class PitchBodies {
public:
  Vec2 player(Side side, int index) const {
    return toVec(at_[static_cast<std::size_t>(1 + (side == Side::home ? 0 : perSide_) + index)]);
  }
  Vec2 ball() const { return toVec(at_[0]); }

private:
  friend class Pitch;
  static Vec2 toVec(WorldPoint p) {
    const CanvasVector v = canvas(p);
    return {v.x, v.y};
  }
  std::array<WorldPoint, 1 + 2 * kMaxPlayersPerSide> at_{};  // the ball, then every player in creation order
  int perSide_ = 0;
};

class Pitch {
public:
  // Builds every body in the physics world, which must be started.
  Pitch(Physics& physics, const ModeRules& rules, std::string_view venue, std::string_view ball);

  const ModeRules& rules() const { return rules_; }
  Physics& physics() { return physics_; }
  const Physics& physics() const { return physics_; }
  int playersPerSide() const { return rules_.playersPerSide; }

  BodyId player(Side side, int index) const { return players_[sideIndex(side)][static_cast<std::size_t>(index)]; }
  BodyId ball() const { return ball_; }
  bool isGoalkeeper(Side side, int index) const { return rules_.slot(side, index).goalkeeper; }

  Vec2 playerPosition(Side side, int index) const { return toVec(physics_.position(player(side, index))); }
  Vec2 playerVelocity(Side side, int index) const { return toVec(physics_.linearVelocity(player(side, index))); }
  void setPlayerVelocity(Side side, int index, Vec2 v) { physics_.setLinearVelocity(player(side, index), v.x, v.y); }
  Vec2 ballPosition() const { return toVec(physics_.position(ball_)); }
  // Every moving body's position as it stands now (nothing, in a world the pitch was not
  // built in).
  void read(PitchBodies& out) const {
    if (!inItsWorld()) return;
    const std::size_t count = playerCount_ + 1;
    physics_.positions({moving_.data(), count}, {out.at_.data(), count});
    out.perSide_ = rules_.playersPerSide;
  }
  Vec2 ballVelocity() const { return toVec(physics_.linearVelocity(ball_)); }
  double ballRotation() const { return physics_.rotation(ball_); }

  double ballRadius() const;
  double ballBounce() const { return ballBounce_; }

  // Everyone to the kick-off spots at rest; the ball stops spinning but keeps its turn.
  void placeForKickOff();
  // Players never turn, so their flags stay upright; the ball keeps its spin.
  void keepUpright();

  bool isPlayerBody(BodyId id) const;
  // The world the pitch was built in still runs. A kept match scene shown again after another
  // match started a world of its own is not in it: its ids name another pitch's bodies, or none.
  bool inItsWorld() const { return physics_.worldNumber() == world_; }
  const std::vector<BodyId>& staticBodies() const { return statics_; }

private:
  static std::size_t sideIndex(Side side) { return side == Side::home ? 0 : 1; }
  static Vec2 toVec(CanvasVector v) { return {v.x, v.y}; }
  void buildWalls();
  void buildBallBoundary();
  void buildPosts();
  void buildBoxes();
  void buildBarrier();
  BodyId addStatic(BodyDef def);

  Physics& physics_;
  const ModeRules& rules_;
  std::uint32_t world_ = 0;
  std::array<std::array<BodyId, kMaxPlayersPerSide>, 2> players_{};
  std::array<BodyId, 1 + 2 * kMaxPlayersPerSide> moving_{};  // the ball, then both sides in creation order
  std::size_t playerCount_ = 0;
  BodyId ball_ = kNoBody;
  double ballBounce_ = 0;
  std::vector<BodyId> statics_;
};

}  // namespace kv
