// The league's pass-through scenes do their step over the documents each time they are
// shown and go on at once. A league whose documents cannot be trusted sends the player back
// to the hub, which then reports no league.
#include "scenes/leagueHandler/leagueScenes.h"

#include "competition/leagueFlow.h"
#include "match/matchSetup.h"
#include "platform/random.h"
#include "platform/session.h"
#include "scenes/competition/hub.h"
#include "scenes/competition/passThrough.h"
#include "scenes/competition/wizard.h"

namespace kv {

namespace {

constexpr const char* kHub = "leagueHandler.league";
constexpr const char* kTable = "leagueHandler.leagueView";

const HubSetup kLeagueHubSetup{
    kHub, "League", "Continue league", "leagueHandler.chooseMode", "leagueHandler.continueHandler",
    "leagueHandler.noLeague", "League not found", "There is currently no league",
    // Running only when the documents agree; anything else is no league, and nothing is
    // touched until a new league replaces them.
    [](const Storage& storage) { return loadLeague(storage, /*withQualities=*/false).has_value(); }};

std::string createLeagueStep(Services& s) {
  const bool created = createLeague(s.storage, rng());
  s.scenes.removeScene(kTable);
  if (!created) return kHub;
  discardWizard(s.scenes, kLeagueWizard);
  return kTable;
}

std::string simulateRoundStep(Services& s) {
  const auto start = startRound(s.storage, rng());
  if (!start) return kHub;
  s.session.set("gameCondition", "league");
  if (start->opponent.empty()) return "leagueHandler.roundResult";  // division 4 rests
  s.session.set("awayTeam", start->opponent);
  return std::string(matchSceneFor(start->mode));
}

std::string roundResultStep(Services& s) {
  applyPendingRound(s.storage);
  // Shown once the round is in the standings; a write that failed leaves it pending.
  const bool applied = readLeagueRound(s.storage).hasBeenRead;
  return applied && loadLeague(s.storage, false) ? "leagueHandler.roundResultView" : kHub;
}

std::string continueLeague(Services& s) {
  const std::string next = continueScene(s.storage);
  return next.empty() ? kHub : next;
}

}  // namespace

void addLeagueScenes(SceneManager& scenes) {
  addCompetitionHub(scenes, kLeagueHubSetup);
  scenes.add("leagueHandler.createLeague", ui::passThrough(createLeagueStep));
  scenes.add("leagueHandler.simulateRound", ui::passThrough(simulateRoundStep));
  scenes.add("leagueHandler.roundResult", ui::passThrough(roundResultStep));
  scenes.add("leagueHandler.continueHandler", ui::passThrough(continueLeague));
  scenes.add("leagueHandler.endOfSeason", ui::passThrough([](Services& s) -> std::string {
               return finishSeason(s.storage, rng()) ? "leagueHandler.END" : kHub;
             }));
  scenes.add("leagueHandler.leagueView", makeLeagueView);
  scenes.add("leagueHandler.roundResultView", makeLeagueRoundResultView);
  scenes.add("leagueHandler.END", makeLeagueSeasonEnd);
}

}  // namespace kv
