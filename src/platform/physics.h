#pragma once
// The physics world over Box2D: zero gravity, a fixed 1/60 s step, pause and resume.
// Canvas units convert to metres here and nowhere else; everything in and out of this
// class is in canvas units (positions, units per second, degrees clockwise on screen).
// (The frame loop calls step() once for every 1/60 s of clock time.)
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class b2World;
class b2Body;

namespace kv {

constexpr float kUnitsPerMetre = 30.0f;
constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// A body is named by its creation number in the current world; numbers restart at 0
// when the world is started again.
using BodyId = std::int32_t;
constexpr BodyId kNoBody = -1;

enum class BodyShape : std::uint8_t { circle, box };
enum class BodyKind : std::uint8_t { fixed, moving };  // static or dynamic

// The defaults are the engine's own (density 1 so a dynamic body always has mass).
struct BodyDef {
  BodyShape shape = BodyShape::circle;
  BodyKind kind = BodyKind::fixed;
  double x = 0, y = 0;           // centre, canvas units
  double radius = 0;             // circle
  double width = 0, height = 0;  // box
  double density = 1;            // kg per square metre
  double friction = 0.2;
  double restitution = 0;
  double linearDamping = 0;  // per second
  std::uint16_t category = 1;
  std::uint16_t mask = 0xFFFF;
  bool bullet = false;  // continuous collision against other moving bodies too
};

struct CanvasVector {
  double x = 0, y = 0;
};

// A position as the world holds it (metres, in single precision), for reading many bodies
// at once and converting only what is asked for: canvas(p) is exactly what position() gives.
struct WorldPoint {
  float x = 0, y = 0;
};
inline CanvasVector canvas(WorldPoint p) {
  return {static_cast<double>(p.x) * kUnitsPerMetre, static_cast<double>(p.y) * kUnitsPerMetre};
}

// One resolved contact of the last step: the force is the contact's total normal impulse
// divided by the step, in newtons.
struct ContactForce {
  BodyId a = kNoBody;
  BodyId b = kNoBody;
  double force = 0;
};

class Physics {
public:
  using ContactListener = std::function<void(const ContactForce&)>;
  static constexpr int kContactQueueCapacity = 256;

  Physics();
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Creates a fresh world (any previous one goes away with its bodies).
  void start();
  // Destroys the world and every body in it.
  void stop();
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool running() const { return world_ != nullptr; }
  // Which world is running: a number that changes with every start() and stop(), so a holder
  // of body ids can tell whether they still name its bodies.
  std::uint32_t worldNumber() const { return worldNumber_; }
  bool paused() const { return paused_; }
  // One fixed step when running and not paused, then the after-collision reports.
  void step();
  // Steps taken since start(); a paused or stopped world takes none.
  std::int64_t steps() const { return steps_; }
  b2World* world() { return world_.get(); }

  // A fingerprint of every moving body as it stands (position, angle, velocity and spin,
  // bit for bit, in creation order): two worlds that agree on it went through the same motion.
  std::uint64_t movingBodiesChecksum() const;

  // Bodies. Never called from inside a step: contacts are reported after it.
  BodyId createBody(const BodyDef& def);
  int bodyCount() const { return static_cast<int>(bodies_.size()); }

  CanvasVector position(BodyId id) const;
  void setPosition(BodyId id, double x, double y);  // keeps the rotation
  CanvasVector linearVelocity(BodyId id) const;
  void setLinearVelocity(BodyId id, double vx, double vy);
  double angularVelocity(BodyId id) const;  // degrees per second, clockwise on screen
  void setAngularVelocity(BodyId id, double degreesPerSecond);
  double rotation(BodyId id) const;  // degrees, clockwise on screen
  void setRotation(BodyId id, double degrees);
  // Rotation and spin to zero; the transform is only touched when the body has turned,
  // so keeping an upright body upright costs nothing.
  void keepUpright(BodyId id);
  // The same for every body of a list, in one call (a match keeps all its players upright
  // every tick). Every id must name a body of the current world: this runs every tick and
  // checks none of them.
  void keepUpright(std::span<const BodyId> ids);
  // The positions of many bodies at once, into out (as long as ids), under the same promise:
  // a match reads all its moving bodies once a tick.
  void positions(std::span<const BodyId> ids, std::span<WorldPoint> out) const;
  double mass(BodyId id) const;  // kg
  double linearDamping(BodyId id) const;
  double restitution(BodyId id) const;
  double friction(BodyId id) const;

  // Where a body is drawn: between its pose before and after the last step, at the fraction
  // of a step the shown frame has reached. At 60 Hz every frame shows a step's end (1, the
  // default); at other display rates the frame loop sets the fraction each frame. Rules
  // read position() and rotation(), never these.
  void setDrawnFraction(double fraction) { drawnFraction_ = fraction; }
  // Whether frames may fall between two steps, so each step first notes every moving body's
  // pose (true unless told otherwise). A 60 Hz display shows every step's end and a headless
  // run draws nothing between steps: they are spared the noting.
  void setDrawnBetweenSteps(bool between) { drawnBetweenSteps_ = between; }
  CanvasVector drawnPosition(BodyId id) const;
  double drawnRotation(BodyId id) const;

  // Called after each step once per contact the step resolved with at least minForce, in the
  // order Box2D solved them. Bodies may be changed from the listener (the step is over by
  // then). The softer contacts, most of them, are left out before they are queued.
  void setContactListener(ContactListener listener, double minForce = 0);
  void clearContactListener();
  // Contacts beyond the queue's capacity in one step are not reported; this counts them.
  std::uint64_t droppedContacts() const { return dropped_; }

private:
  class Reporter;
  b2Body* body(BodyId id) const;
  // Stops body i turning and sets it straight (both keepUpright's, which check or trust the id).
  void standUpright(b2Body* b, std::size_t i);
  void queueContact(const ContactForce& contact);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Reporter> reporter_;
  std::vector<b2Body*> bodies_;
  std::vector<std::size_t> moving_;  // indices of the dynamic bodies: only they ever move
  struct Pose {
    float x, y, angle;  // metres, radians
  };
  std::vector<Pose> before_;  // each body's pose when the last step began
  double drawnFraction_ = 1;
  bool drawnBetweenSteps_ = true;
  ContactListener listener_;
  double minForce_ = 0;
  std::array<ContactForce, kContactQueueCapacity> queue_{};
  int queued_ = 0;
  std::uint64_t dropped_ = 0;
  std::int64_t steps_ = 0;
  std::uint32_t worldNumber_ = 0;
  bool paused_ = false;
};

}  // namespace kv
