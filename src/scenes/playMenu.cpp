// The kinds of play (two people on one phone among them), and the kept replays of the
// matches played.
#include "scenes/ui/menuScreen.h"

namespace kv {

std::unique_ptr<Scene> makePlayMenu(Services& s) {
  return std::make_unique<ui::MenuScreen>(
      s, "Play menu",
      std::vector<ui::MenuEntry>{{"Quick play", scene::chooseTeams},
                                 {"Two players", scene::twoPlayers},
                                 {"Tournament", scene::tournamentHandler::tournament},
                                 {"League", scene::leagueHandler::league},
                                 {"Replays", scene::replays},
                                 {"Back to menu", scene::mainMenu}},
      5);
}

}  // namespace kv
