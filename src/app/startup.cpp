#include "app/startup.h"

#include "app/gameCondition.h"
#include "app/progress.h"
#include "app/sessionVariables.h"
#include "app/settings.h"
#include "platform/random.h"

#include <chrono>

namespace kv {

namespace {

std::uint64_t clockSeconds() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

}  // namespace

StartReport startUp(Storage& storage, Session& session, Audio& audio, const StartOptions& options) {
  // Channels 1 to 5 were reserved when the audio was opened.
  rng().seed(options.seed ? *options.seed : clockSeconds());
  return readDocumentsAtStart(storage, session, audio);
}

StartReport readDocumentsAtStart(Storage& storage, Session& session, Audio& audio) {
  // The settings document is only read here; the defaults are not written back.
  session.declare(var::kNames);
  setQuickSettings(session, loadQuickSettings(storage));

  session.set(var::quitGame, "no");
  session.set(var::gameCondition, gameCondition::normal);
  session.set(var::wonInGoldenGoal, false);

  // Before the main menu starts its music, so the first sound already plays at its volume.
  applyVolumes(audio, loadVolumes(storage));

  return {createProgressIfMissing(storage) == ProgressAtStart::damaged};
}

}  // namespace kv
