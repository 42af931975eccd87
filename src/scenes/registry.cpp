#include "scenes/registry.h"

#include "platform/scenes.h"
#include "scenes/competition/wizard.h"
#include "scenes/leagueHandler/leagueScenes.h"
#include "scenes/tournamentHandler/tournamentScenes.h"
#include "scenes/ui/notice.h"
#include "scenes/unlockable/notice.h"

#include <string>

namespace kv {

// Each scene's unit defines its factory.
std::unique_ptr<Scene> makeMatchScene(Services&, const std::string& mode);
std::unique_ptr<Scene> makePause(Services&);
std::unique_ptr<Scene> makeMatchEnd(Services&);
std::unique_ptr<Scene> makeMainMenu(Services&);
std::unique_ptr<Scene> makePlayMenu(Services&);
std::unique_ptr<Scene> makeHelp(Services&);
std::unique_ptr<Scene> makeInfo(Services&);
std::unique_ptr<Scene> makeNotImplementedYet(Services&);
std::unique_ptr<Scene> makeChooseTeams(Services&);
std::unique_ptr<Scene> makeProgress(Services&);
std::unique_ptr<Scene> makeSettings(Services&);
std::unique_ptr<Scene> makeChooseMode(Services&);
std::unique_ptr<Scene> makeWinCondition(Services&);
std::unique_ptr<Scene> makeChooseVenue(Services&);
std::unique_ptr<Scene> makeChooseBall(Services&);
std::unique_ptr<Scene> makeSetTeamsQuality(Services&);
std::unique_ptr<Scene> makeSoundOptions(Services&);

void registerScenes(SceneManager& scenes) {
  // One match scene, three modes: they differ in data only.
  scenes.add("matchesHandler.standardMatch", [](Services& s) { return makeMatchScene(s, "4-a-side"); });
  scenes.add("matchesHandler.2vs2Match", [](Services& s) { return makeMatchScene(s, "2 vs 2"); });
  scenes.add("matchesHandler.halflineMatch", [](Services& s) { return makeMatchScene(s, "halfline"); });
  scenes.add("matchesHandler.pause", makePause);
  scenes.add("matchesHandler.matchEnd", makeMatchEnd);
  scenes.add("mainMenu", makeMainMenu);
  scenes.add("playMenu", makePlayMenu);
  scenes.add("help", makeHelp);
  scenes.add("info", makeInfo);
  scenes.add("notImplementedYet", makeNotImplementedYet);
  scenes.add("chooseTeams", makeChooseTeams);
  scenes.add("progress", makeProgress);
  scenes.add("settings", makeSettings);
  scenes.add("settings.chooseMode", makeChooseMode);
  scenes.add("settings.winCondition", makeWinCondition);
  scenes.add("settings.chooseVenue", makeChooseVenue);
  scenes.add("settings.chooseBall", makeChooseBall);
  scenes.add("settings.setTeamsQuality", makeSetTeamsQuality);
  scenes.add("settings.soundOptions", makeSoundOptions);
  addLockedNotices(scenes);  // the thirteen "unlockable." notices
  scenes.add(ui::kNotSavedNotice,
             [](Services& s) -> std::unique_ptr<Scene> { return std::make_unique<ui::Notice>(s, ui::notSavedText()); });
  // One wizard, two copies; the league's creation scene is the league's own.
  addWizard(scenes, kTournamentWizard);
  addWizard(scenes, kLeagueWizard);
  addTournamentScenes(scenes);
  addLeagueScenes(scenes);
}

}  // namespace kv
