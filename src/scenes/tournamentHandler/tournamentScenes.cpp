#include "scenes/tournamentHandler/tournamentScenes.h"

#include "competition/tournamentSteps.h"
#include "platform/random.h"
#include "platform/session.h"
#include "scenes/competition/hub.h"
#include "scenes/competition/passThrough.h"
#include "scenes/competition/wizard.h"

namespace kv {

using ui::passThrough;

namespace {

const HubSetup kTournamentHubSetup{kTournamentHub,
                                   "Tournament",
                                   "Continue tournament",
                                   "tournamentHandler.chooseMode",
                                   "tournamentHandler.continueHandler",
                                   "tournamentHandler.noTournament",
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
  scenes.add("tournamentHandler.continueHandler",
             passThrough([](Services& s) { return continueTournament(s.storage); }));
  scenes.add("tournamentHandler.createTournament", passThrough([](Services& s) {
               std::string next = createTournament(s.storage, rng());
               discardWizard(s.scenes, kTournamentWizard);
               s.scenes.removeScene("tournamentHandler.groupsView");
               return next;
             }));
  scenes.add("tournamentHandler.simulateRound",
             passThrough([](Services& s) { return simulateGroupRoundStep(s.storage, s.session, rng()); }));
  scenes.add("tournamentHandler.groupsResult", passThrough([](Services& s) { return applyGroupRoundStep(s.storage); }));
  scenes.add("tournamentHandler.simulateKnockout",
             passThrough([](Services& s) { return simulateKnockoutStep(s.storage, s.session, rng()); }));
  scenes.add("tournamentHandler.knockoutResult", passThrough([](Services& s) { return applyKnockoutStep(s.storage); }));
  scenes.add("tournamentHandler.groupsView", makeGroupsView);
  scenes.add("tournamentHandler.groupsResultView", makeGroupsResultView);
  scenes.add("tournamentHandler.knockout", makeKnockoutView);
  scenes.add("tournamentHandler.knockoutResultView", makeKnockoutResultView);
  scenes.add("tournamentHandler.END", makeTournamentEnd);
  scenes.add("tournamentHandler.notQualified", makeNotQualified);
}

}  // namespace kv
