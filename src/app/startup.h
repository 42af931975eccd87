#pragma once
// Prepares the process before the first screen: random seed, quick-play settings and the
// match variables in the session, volumes on the channels, and the progress record.
// Going to the main menu is left to the caller.
#include "platform/audio.h"
#include "platform/session.h"
#include "platform/storage.h"

#include <cstdint>
#include <optional>

namespace kv {

struct StartOptions {
  // A fixed seed for repeatable runs; without one the clock's whole seconds seed.
  std::optional<std::uint64_t> seed;
};

// What start-up found that the player is told on the main menu.
struct StartReport {
  bool progressDamaged = false;  // the progress record did not read: kept aside, started again
};

// Expects the audio already opened: Audio::open reserves channels 1 to 5, the first step
// of start-up. Never fails; every missing or damaged document gives its defaults. A write
// that failed shows in storage.failedWrites().
StartReport startUp(Storage& storage, Session& session, Audio& audio, const StartOptions& options);
// Start-up's reading of the documents alone (everything but the seed): after the whole save
// was replaced, the game goes on with the new one.
StartReport readDocumentsAtStart(Storage& storage, Session& session, Audio& audio);

}  // namespace kv
