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

// Expects the audio already opened: Audio::open reserves channels 1 to 5, the first step
// of start-up. Reports nothing and never fails; every missing or damaged document gives
// its defaults.
void startUp(Storage& storage, Session& session, Audio& audio, const StartOptions& options);
// Start-up's reading of the documents alone (everything but the seed): after the whole save
// was replaced, the game goes on with the new one.
void readDocumentsAtStart(Storage& storage, Session& session, Audio& audio);

}  // namespace kv
