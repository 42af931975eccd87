#pragma once
// The platform services a scene or widget needs, without a window: documents in a fresh
// folder, a clock that moves only when a test says so, and the manager that owns the scenes.
#include "e2e_support.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/fonts.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scenes.h"
#include "platform/session.h"
#include "platform/storage.h"

namespace kv::test {

struct ServicesHarness {
  TempDir docs;
  Storage storage{docs.path(), docs.path()};
  Clock clock;
  Timers timers{clock};
  Session session;
  Audio audio;
  Physics physics;
  Input input;
  SceneManager scenes;
  Services services{storage, session, audio, clock, timers, physics, input, scenes};
};

// Texts measured by the font the game sets them in, so widths are real.
struct RealFonts {
  RealFonts() {
    fonts.open();
    setTextMeasure([this](const std::string& t, int size, float& w, float& h) { fonts.measure(t, size, w, h); });
  }
  ~RealFonts() { setTextMeasure(nullptr); }
  RealFonts(const RealFonts&) = delete;
  RealFonts& operator=(const RealFonts&) = delete;
  Fonts fonts;
};

}  // namespace kv::test
