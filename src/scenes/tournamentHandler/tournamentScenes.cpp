/*
 * Registers the tournament's scenes and joins them into one flow. Some are screens built by the
 * make functions; the others are pass-through scenes, which run one step on the stored tournament
 * and turn its result into the next scene with sceneOf. The tournament travels from scene to scene
 * through the storage, and the simulating steps also get the session and the random source.
 * Changing where a step leads is therefore a matter of the step it returns, not of this wiring.
 */
#include "scenes/tournamentHandler/tournamentScenes.h"

#include "competition/tournamentSteps.h"
#include "platform/random.h"
#include "platform/session.h"
#include "scenes/competitionScreens/hub.h"
#include "scenes/competitionScreens/passThrough.h"
#include "scenes/competitionScreens/wizard.h"
#include "scenes/nextScene.h"

namespace kv {

using ui::passThrough;
namespace t = scene::tournamentHandler;

namespace {

const HubSetup kTournamentHubSetup{t::tournament,
                                   "Tournament",
                                   "Continue tournament",
                                   t::chooseMode,
                                   t::continueHandler,
                                   t::noTournament,
                                   "Tournament not found",
                                   "There is currently no tournament",
                                   [](const Storage& storage) {
                                     // A close that a kill cut short is counted before anything reads the progress record.
                                     settleTournamentCount(storage);
                                     return tournamentRunning(storage);
                                   }};

}  // namespace

void addTournamentScenes(SceneManager& scenes) {
  addCompetitionHub(scenes, kTournamentHubSetup);
  scenes.add(t::continueHandler,
             passThrough([](Services& s) { return scene::sceneOf(continueTournament(s.storage)); }));
  // The tournament is created before the wizard's scenes are discarded, and the next scene is kept
  // in a local until the clearing is done.
  scenes.add(t::createTournament, passThrough([](Services& s) {
               const TournamentStep next = createTournament(s.storage, rng());
               discardWizard(s.scenes, kTournamentWizard);
               // A group view left from an earlier tournament would still show its tables; without
               // it the next visit builds one from the new groups.
               s.scenes.removeScene(t::groupsView);
               return scene::sceneOf(next);
             }));
  // Simulating and applying are separate scenes. The applying step is handed nothing but the
  // storage, so what it needs of the round has to be there by then.
  scenes.add(t::simulateRound, passThrough([](Services& s) {
               return scene::sceneOf(simulateGroupRoundStep(s.storage, s.session, rng()));
             }));
  scenes.add(t::groupsResult, passThrough([](Services& s) { return scene::sceneOf(applyGroupRoundStep(s.storage)); }));
  scenes.add(t::simulateKnockout, passThrough([](Services& s) {
               return scene::sceneOf(simulateKnockoutStep(s.storage, s.session, rng()));
             }));
  scenes.add(t::knockoutResult, passThrough([](Services& s) { return scene::sceneOf(applyKnockoutStep(s.storage)); }));
  // The make functions are passed, not called, so registering builds no screen.
  scenes.add(t::groupsView, makeGroupsView);
  scenes.add(t::groupsResultView, makeGroupsResultView);
  scenes.add(t::knockout, makeKnockoutView);
  scenes.add(t::knockoutResultView, makeKnockoutResultView);
  scenes.add(t::END, makeTournamentEnd);
  scenes.add(t::notQualified, makeNotQualified);
}

}  // namespace kv
