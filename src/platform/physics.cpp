#include "platform/physics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>

namespace kv {

namespace {

// Canvas y grows downwards and so does the world's: a positive Box2D angle therefore
// turns clockwise on screen, which is the canvas's own sense of rotation.
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

float metres(double units) { return static_cast<float>(units / kUnitsPerMetre); }
double units(float metres) { return static_cast<double>(metres) * kUnitsPerMetre; }

BodyId idOf(b2Body* body) { return static_cast<BodyId>(body->GetUserData().pointer) - 1; }

}  // namespace

// Box2D calls this inside Step; it only queues, so nothing is created or destroyed there.
class Physics::Reporter : public b2ContactListener {
public:
  explicit Reporter(Physics& owner) : owner_(owner) {}
  [[gnu::hot]] void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
    float total = 0;
    for (int i = 0; i < impulse->count; ++i) total += impulse->normalImpulses[i];
    const double force = total / kStepSeconds;
    if (force < owner_.minForce_) return;
    owner_.queueContact({idOf(contact->GetFixtureA()->GetBody()), idOf(contact->GetFixtureB()->GetBody()), force});
  }

private:
  Physics& owner_;
};

Physics::Physics() : reporter_(std::make_unique<Reporter>(*this)) {}
Physics::~Physics() = default;

void Physics::start() {
  bodies_.clear();
  moving_.clear();
  before_.clear();
  // Room for a whole pitch, so creating its bodies does not grow the lists piece by piece.
  constexpr std::size_t kTypicalBodies = 32;
  bodies_.reserve(kTypicalBodies);
  moving_.reserve(kTypicalBodies);
  before_.reserve(kTypicalBodies);
  world_ = std::make_unique<b2World>(b2Vec2(0, 0));
  ++worldNumber_;
  // No listener means none at all: the world's own default would still be called for every
  // contact of every step, only to do nothing.
  world_->SetContactListener(listener_ ? reporter_.get() : nullptr);
  queued_ = 0;
  steps_ = 0;
  paused_ = false;
}

void Physics::stop() {
  bodies_.clear();
  moving_.clear();
  before_.clear();
  world_.reset();
  ++worldNumber_;
  queued_ = 0;
}

[[gnu::hot]] void Physics::step() {
  if (!world_ || paused_) return;
  queued_ = 0;
  // A static body's pose never changes, so only the moving ones are noted.
  if (drawnBetweenSteps_)
    for (const std::size_t i : moving_) {
      const b2Vec2& p = bodies_[i]->GetPosition();
      before_[i] = {p.x, p.y, bodies_[i]->GetAngle()};
    }
  world_->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
  ++steps_;
  if (!listener_) return;
  // The listener may start another step or change the listener; take the count first.
  const int count = queued_;
  for (int i = 0; i < count && listener_; ++i) listener_(queue_[i]);
}

void Physics::queueContact(const ContactForce& contact) {
  if (queued_ >= kContactQueueCapacity) {
    ++dropped_;
    return;
  }
  queue_[queued_++] = contact;
}

void Physics::setContactListener(ContactListener listener, double minForce) {
  listener_ = std::move(listener);
  minForce_ = minForce;
  if (world_) world_->SetContactListener(listener_ ? reporter_.get() : nullptr);
}

void Physics::clearContactListener() { setContactListener(nullptr); }

BodyId Physics::createBody(const BodyDef& def) {
  if (!world_) start();
  b2BodyDef bodyDef;
  bodyDef.type = def.kind == BodyKind::moving ? b2_dynamicBody : b2_staticBody;
  bodyDef.position.Set(metres(def.x), metres(def.y));
  bodyDef.linearDamping = static_cast<float>(def.linearDamping);
  bodyDef.bullet = def.bullet;
  const auto id = static_cast<BodyId>(bodies_.size());
  bodyDef.userData.pointer = static_cast<uintptr_t>(id) + 1;
  b2Body* created = world_->CreateBody(&bodyDef);

  b2CircleShape circle;
  b2PolygonShape box;
  b2FixtureDef fixture;
  if (def.shape == BodyShape::circle) {
    circle.m_radius = metres(def.radius);
    fixture.shape = &circle;
  } else {
    box.SetAsBox(metres(def.width / 2), metres(def.height / 2));
    fixture.shape = &box;
  }
  fixture.density = static_cast<float>(def.density);
  fixture.friction = static_cast<float>(def.friction);
  fixture.restitution = static_cast<float>(def.restitution);
  fixture.filter.categoryBits = def.category;
  fixture.filter.maskBits = def.mask;
  created->CreateFixture(&fixture);
  if (def.kind == BodyKind::moving) moving_.push_back(bodies_.size());
  bodies_.push_back(created);
  before_.push_back({bodyDef.position.x, bodyDef.position.y, 0});
  return id;
}

b2Body* Physics::body(BodyId id) const {
  if (id < 0 || id >= static_cast<BodyId>(bodies_.size())) return nullptr;
  return bodies_[static_cast<std::size_t>(id)];
}

CanvasVector Physics::position(BodyId id) const {
  const b2Body* b = body(id);
  if (!b) return {};
  const b2Vec2& p = b->GetPosition();
  return {units(p.x), units(p.y)};
}

// A body put somewhere is drawn there at once, not swept from where it was.
void Physics::setPosition(BodyId id, double x, double y) {
  if (b2Body* b = body(id)) {
    b->SetTransform(b2Vec2(metres(x), metres(y)), b->GetAngle());
    before_[static_cast<std::size_t>(id)].x = metres(x);
    before_[static_cast<std::size_t>(id)].y = metres(y);
  }
}

CanvasVector Physics::drawnPosition(BodyId id) const {
  const b2Body* b = body(id);
  if (!b) return {};
  const b2Vec2& p = b->GetPosition();
  if (drawnFraction_ >= 1 || paused_ || !drawnBetweenSteps_) return {units(p.x), units(p.y)};
  const Pose& from = before_[static_cast<std::size_t>(id)];
  const double f = drawnFraction_ < 0 ? 0 : drawnFraction_;
  return {units(from.x) + (units(p.x) - units(from.x)) * f, units(from.y) + (units(p.y) - units(from.y)) * f};
}

double Physics::drawnRotation(BodyId id) const {
  const b2Body* b = body(id);
  if (!b) return 0.0;
  if (drawnFraction_ >= 1 || paused_ || !drawnBetweenSteps_) return b->GetAngle() * kDegreesPerRadian;
  const double from = before_[static_cast<std::size_t>(id)].angle;
  const double f = drawnFraction_ < 0 ? 0 : drawnFraction_;
  return (from + (b->GetAngle() - from) * f) * kDegreesPerRadian;
}

CanvasVector Physics::linearVelocity(BodyId id) const {
  const b2Body* b = body(id);
  if (!b) return {};
  const b2Vec2& v = b->GetLinearVelocity();
  return {units(v.x), units(v.y)};
}

void Physics::setLinearVelocity(BodyId id, double vx, double vy) {
  if (b2Body* b = body(id)) b->SetLinearVelocity(b2Vec2(metres(vx), metres(vy)));
}

double Physics::angularVelocity(BodyId id) const {
  const b2Body* b = body(id);
  return b ? b->GetAngularVelocity() * kDegreesPerRadian : 0.0;
}

void Physics::setAngularVelocity(BodyId id, double degreesPerSecond) {
  if (b2Body* b = body(id)) b->SetAngularVelocity(static_cast<float>(degreesPerSecond / kDegreesPerRadian));
}

double Physics::rotation(BodyId id) const {
  const b2Body* b = body(id);
  return b ? b->GetAngle() * kDegreesPerRadian : 0.0;
}

void Physics::setRotation(BodyId id, double degrees) {
  if (b2Body* b = body(id)) {
    b->SetTransform(b->GetPosition(), static_cast<float>(degrees / kDegreesPerRadian));
    before_[static_cast<std::size_t>(id)].angle = b->GetAngle();
  }
}

void Physics::keepUpright(BodyId id) {
  if (b2Body* b = body(id)) standUpright(b, static_cast<std::size_t>(id));
}

inline void Physics::standUpright(b2Body* b, std::size_t i) {
  if (b->GetAngularVelocity() != 0.0f) b->SetAngularVelocity(0.0f);
  if (b->GetAngle() != 0.0f) {
    b->SetTransform(b->GetPosition(), 0.0f);
    before_[i].angle = 0.0f;
  }
}

std::uint64_t Physics::movingBodiesChecksum() const {
  // FNV-1a over the bytes of each float as Box2D holds it.
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      hash ^= (bits >> (8 * i)) & 0xFFu;
      hash *= 1099511628211ull;
    }
  };
  for (const std::size_t i : moving_) {
    const b2Body* b = bodies_[i];
    mix(b->GetPosition().x);
    mix(b->GetPosition().y);
    mix(b->GetAngle());
    mix(b->GetLinearVelocity().x);
    mix(b->GetLinearVelocity().y);
    mix(b->GetAngularVelocity());
  }
  return hash;
}

[[gnu::hot]] void Physics::keepUpright(std::span<const BodyId> ids) {
  b2Body* const* bodies = bodies_.data();  // held here: SetTransform could change any member, not the lists
  for (const BodyId id : ids) {
    const auto i = static_cast<std::size_t>(id);
    standUpright(bodies[i], i);
  }
}

[[gnu::hot]] void Physics::positions(std::span<const BodyId> ids, std::span<WorldPoint> out) const {
  for (std::size_t k = 0; k < ids.size(); ++k) {
    const b2Vec2& p = bodies_[static_cast<std::size_t>(ids[k])]->GetPosition();
    out[k] = {p.x, p.y};
  }
}

double Physics::mass(BodyId id) const {
  const b2Body* b = body(id);
  return b ? b->GetMass() : 0.0;
}

double Physics::linearDamping(BodyId id) const {
  const b2Body* b = body(id);
  return b ? b->GetLinearDamping() : 0.0;
}

double Physics::restitution(BodyId id) const {
  const b2Body* b = body(id);
  return b && b->GetFixtureList() ? b->GetFixtureList()->GetRestitution() : 0.0;
}

double Physics::friction(BodyId id) const {
  const b2Body* b = body(id);
  return b && b->GetFixtureList() ? b->GetFixtureList()->GetFriction() : 0.0;
}

}  // namespace kv

// Box2D times every part of b2World::Step with b2Timer for a profile the game never reads;
// on Linux each reading is a gettimeofday call, dozens a step, about a third of a headless
// match's time. The library calls these through its dynamic symbol table, so defining them
// here, in the binary, makes every one of those calls a no-op. The world's profile then reads
// zero; nothing else in Box2D looks at the timer. tests/platform_physics_test.cpp fails if the
// library's own timer is ever the one that runs.
// The timer's members differ by platform (none at all in the browser build).
#if defined(__linux__) || defined(__APPLE__)
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
#elif defined(_WIN32)
b2Timer::b2Timer() : m_start(0) {}
#else
b2Timer::b2Timer() {}
#endif
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
