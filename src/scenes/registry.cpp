/*
 * Binds scene names to the factories that build them, in one pass over the scene manager.
 * Factories that need only Services are added as plain functions; those that take part in replays
 * are wrapped in lambdas sharing one ReplayHandOff. Through it, what one scene writes about a
 * replay is there for a scene built later. The wizard, tournament, league and locked-notice scenes
 * are added by helpers of their own.
 */
#include "scenes/registry.h"

#include "match/modes.h"
#include "platform/scenes.h"
#include "scenes/competitionScreens/wizard.h"
#include "scenes/leagueHandler/leagueScenes.h"
#include "scenes/matchesHandler/replayScreen.h"
#include "scenes/nextScene.h"
#include "scenes/tournamentHandler/tournamentScenes.h"
#include "scenes/ui/notice.h"
#include "scenes/unlockable/lockedNotices.h"

#include <memory>
#include <string>

namespace kv {

// Each scene's unit defines its factory.
std::unique_ptr<Scene> makeMatchScene(Services&, const std::string& mode, ReplayHandOff&);
// The parameters here must match the definitions exactly: a differing list declares another
// overload, which compiles here and fails only at link time.
std::unique_ptr<Scene> makePause(Services&);
std::unique_ptr<Scene> makeMatchEnd(Services&, ReplayHandOff&);
// Const, so the replay screen can read the choice but not clear it through this reference; the
// choice stays until a scene with the mutable one changes it.
std::unique_ptr<Scene> makeReplayScreen(Services&, const ReplayHandOff&);
std::unique_ptr<Scene> makeReplayList(Services&, ReplayHandOff&);
std::unique_ptr<Scene> makeMainMenu(Services&);
std::unique_ptr<Scene> makePlayMenu(Services&);
std::unique_ptr<Scene> makeHelp(Services&);
std::unique_ptr<Scene> makeInfo(Services&);
std::unique_ptr<Scene> makeNotImplementedYet(Services&);
std::unique_ptr<Scene> makeChooseTeams(Services&);
std::unique_ptr<Scene> makeTwoPlayerPick(Services&);
std::unique_ptr<Scene> makeProgress(Services&);
std::unique_ptr<Scene> makeSettings(Services&);
std::unique_ptr<Scene> makeChooseMode(Services&);
std::unique_ptr<Scene> makeWinCondition(Services&);
std::unique_ptr<Scene> makeChooseVenue(Services&);
std::unique_ptr<Scene> makeChooseBall(Services&);
std::unique_ptr<Scene> makeSetTeamsQuality(Services&);
std::unique_ptr<Scene> makeSoundOptions(Services&);

void registerScenes(SceneManager& scenes) {
  // The replays the matches keep and the lists choose, handed from scene to scene; it lives
  // as long as the factories that share it.
  auto handOff = std::make_shared<ReplayHandOff>();
  // One match scene, three modes: they differ in data only.
  for (const ModeRules* rules : kModeRules) {
    // An owned copy of the label, which the lambda copies in turn, since it can run long after
    // this loop has ended.
    const std::string mode(rules->label);
    // The name comes from the same matchOf that navigation uses, so both agree on it: twoVsTwo is
    // registered as twoVsTwoMatch. Each mode needs a case of its own there, or it shares
    // halfline's name.
    scenes.add(scene::matchOf(rules->mode), [mode, handOff](Services& s) { return makeMatchScene(s, mode, *handOff); });
  }
  scenes.add(scene::matchesHandler::pause, makePause);
  // Captured by value: a reference to the local pointer would dangle once registerScenes returns.
  scenes.add(scene::matchesHandler::matchEnd, [handOff](Services& s) { return makeMatchEnd(s, *handOff); });
  scenes.add(scene::matchesHandler::replay, [handOff](Services& s) { return makeReplayScreen(s, *handOff); });
  scenes.add(scene::replays, [handOff](Services& s) { return makeReplayList(s, *handOff); });
  scenes.add(scene::mainMenu, makeMainMenu);
  scenes.add(scene::playMenu, makePlayMenu);
  scenes.add(scene::help, makeHelp);
  scenes.add(scene::info, makeInfo);
  scenes.add(scene::notImplementedYet, makeNotImplementedYet);
  scenes.add(scene::chooseTeams, makeChooseTeams);
  scenes.add(scene::twoPlayers, makeTwoPlayerPick);
  scenes.add(scene::progress, makeProgress);
  scenes.add(scene::settingsHub, makeSettings);
  scenes.add(scene::settings::chooseMode, makeChooseMode);
  scenes.add(scene::settings::winCondition, makeWinCondition);
  scenes.add(scene::settings::chooseVenue, makeChooseVenue);
  scenes.add(scene::settings::chooseBall, makeChooseBall);
  scenes.add(scene::settings::setTeamsQuality, makeSetTeamsQuality);
  scenes.add(scene::settings::soundOptions, makeSoundOptions);
  addLockedNotices(scenes);  // the thirteen "unlockable." notices
  // The stated return type makes the lambda yield a Scene pointer, as the other factories do,
  // instead of one to ui::Notice.
  scenes.add(scene::notSaved,
             [](Services& s) -> std::unique_ptr<Scene> { return std::make_unique<ui::Notice>(s, ui::notSavedText()); });
  scenes.add(scene::progressDamaged, [](Services& s) -> std::unique_ptr<Scene> {
    return std::make_unique<ui::Notice>(s, ui::progressDamagedText());
  });
  // One wizard, two copies; the league's creation scene is the league's own.
  addWizard(scenes, kTournamentWizard);
  addWizard(scenes, kLeagueWizard);
  addTournamentScenes(scenes);
  addLeagueScenes(scenes);
}

}  // namespace kv
