// The league's pass-through scenes do their step over the documents each time they are
// shown and go on at once. A league whose documents cannot be trusted sends the player back
// to the hub, which then reports no league.
#include "scenes/leagueHandler/leagueScenes.h"

#include "competition/leagueFlow.h"
#include "platform/random.h"
#include "scenes/competitionScreens/hub.h"
#include "scenes/competitionScreens/passThrough.h"
#include "scenes/competitionScreens/wizard.h"
#include "scenes/nextScene.h"

namespace kv {

namespace l = scene::leagueHandler;

namespace {

const HubSetup kLeagueHubSetup{
    l::league, "League", "Continue league", l::chooseMode, l::continueHandler, l::noLeague, "League not found",
    "There is currently no league",
    // Running only when the documents agree; anything else is no league, and nothing is
    // touched until a new league replaces them.
    [](const Storage& storage) { return loadLeague(storage, /*withQualities=*/false).has_value(); }};

SceneName createLeagueStep(Services& s) {
  const bool created = createLeague(s.storage, rng());
  s.scenes.removeScene(l::leagueView);
  if (!created) return l::league;
  discardWizard(s.scenes, kLeagueWizard);
  return l::leagueView;
}

SceneName simulateRoundStep(Services& s) {
  const auto start = startRoundMatch(s.storage, s.session, rng());
  if (!start) return l::league;
  return start->opponent.empty() ? l::roundResult : scene::matchOf(start->mode);  // division 4 rests
}

SceneName roundResultStep(Services& s) {
  applyPendingRound(s.storage);
  // Shown once the round is in the standings; a write that failed leaves it pending.
  const bool applied = readLeagueRound(s.storage).hasBeenRead;
  return applied && loadLeague(s.storage, false) ? l::roundResultView : l::league;
}

}  // namespace

void addLeagueScenes(SceneManager& scenes) {
  addCompetitionHub(scenes, kLeagueHubSetup);
  scenes.add(l::createLeague, ui::passThrough(createLeagueStep));
  scenes.add(l::simulateRound, ui::passThrough(simulateRoundStep));
  scenes.add(l::roundResult, ui::passThrough(roundResultStep));
  scenes.add(l::continueHandler,
             ui::passThrough([](Services& s) { return scene::sceneOf(continueLeague(s.storage)); }));
  scenes.add(l::endOfSeason,
             ui::passThrough([](Services& s) { return finishSeason(s.storage, rng()) ? l::END : l::league; }));
  scenes.add(l::leagueView, makeLeagueView);
  scenes.add(l::roundResultView, makeLeagueRoundResultView);
  scenes.add(l::END, makeLeagueSeasonEnd);
}

}  // namespace kv
