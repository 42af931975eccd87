#pragma once
// Every scene of the league under "leagueHandler.": the hub and its overlay, the
// continuation, creation, the round computation and application, the table and results
// screens, the end of season and its screen. The wizard's steps are registered with the
// wizard.
#include "platform/scenes.h"

#include <memory>

namespace kv {

void addLeagueScenes(SceneManager& scenes);

// The screens, each in its own unit.
std::unique_ptr<Scene> makeLeagueView(Services& s);
std::unique_ptr<Scene> makeLeagueRoundResultView(Services& s);
std::unique_ptr<Scene> makeLeagueSeasonEnd(Services& s);

}  // namespace kv
