#pragma once
// Every scene of the tournament under "tournamentHandler.": the hub and its overlay, the
// continuation, creation, the group and knockout stages, the end screen and the
// not-qualified overlay. The wizard's steps are registered with the wizard.
#include "platform/scenes.h"

#include <memory>

namespace kv {

void addTournamentScenes(SceneManager& scenes);

// The screens, each in its own unit.
std::unique_ptr<Scene> makeGroupsView(Services& s);
std::unique_ptr<Scene> makeGroupsResultView(Services& s);
std::unique_ptr<Scene> makeKnockoutView(Services& s);
std::unique_ptr<Scene> makeKnockoutResultView(Services& s);
std::unique_ptr<Scene> makeTournamentEnd(Services& s);
std::unique_ptr<Scene> makeNotQualified(Services& s);

}  // namespace kv
