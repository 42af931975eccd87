// The three kinds of play.
#include "scenes/ui/menuScreen.h"

namespace kv {

std::unique_ptr<Scene> makePlayMenu(Services& s) {
  return std::make_unique<ui::MenuScreen>(
      s, "Play menu",
      std::vector<ui::MenuEntry>{{"Quick play", scene::chooseTeams},
                                 {"Tournament", scene::tournamentHandler::tournament},
                                 {"League", scene::leagueHandler::league},
                                 {"Back to menu", scene::mainMenu}},
      3);
}

}  // namespace kv
