// The league's pass-through scenes do their step over the documents each time they are
// shown and go on at once. A league whose documents cannot be trusted sends the player back
// to the hub, which then reports no league.
#include "scenes/leagueHandler/leagueScenes.h"

#include "competition/leagueFlow.h"
#include "match/matchSetup.h"
#include "platform/random.h"
#include "platform/session.h"
#include "scenes/competition/wizard.h"

#include <functional>

namespace kv {

namespace {

constexpr const char* kHub = "leagueHandler.league";
constexpr const char* kTable = "leagueHandler.leagueView";

using PassThroughWork = std::function<std::string(Services&)>;

class PassThrough : public Scene {
public:
  PassThrough(Services& s, PassThroughWork work) : Scene(s), work_(std::move(work)) {}
  void show(Phase phase) override {
    if (phase == Phase::Did) services.scenes.gotoScene(work_(services));
  }

private:
  PassThroughWork work_;
};

SceneFactory passThrough(PassThroughWork work) {
  return [work](Services& s) -> std::unique_ptr<Scene> { return std::make_unique<PassThrough>(s, work); };
}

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
  return loadLeague(s.storage, false) ? "leagueHandler.roundResultView" : kHub;
}

std::string continueLeague(Services& s) {
  const std::string next = continueScene(s.storage);
  return next.empty() ? kHub : next;
}

}  // namespace

void addLeagueScenes(SceneManager& scenes) {
  scenes.add("leagueHandler.createLeague", passThrough(createLeagueStep));
  scenes.add("leagueHandler.simulateRound", passThrough(simulateRoundStep));
  scenes.add("leagueHandler.roundResult", passThrough(roundResultStep));
  scenes.add("leagueHandler.continueHandler", passThrough(continueLeague));
  scenes.add("leagueHandler.endOfSeason", passThrough([](Services& s) -> std::string {
               return finishSeason(s.storage, rng()) ? "leagueHandler.END" : kHub;
             }));
  scenes.add("leagueHandler.END", makeLeagueSeasonEnd);
}

}  // namespace kv
