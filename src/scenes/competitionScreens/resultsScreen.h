#pragma once
// The results screen of a round just applied, shared by the tournament's groups and the
// league's divisions: the blocks the documents give, a scrolling list, and "Continue" back to
// the table. The two differ only in their blocks, their look and the table they lead to.
#include "platform/scenes.h"
#include "scenes/competitionScreens/resultsList.h"
#include "scenes/sceneNames.h"

#include <functional>
#include <string>
#include <vector>

namespace kv::ui {

struct ResultsScreenSetup {
  // Read from the documents each time the screen is built.
  std::function<std::vector<ResultBlock>(const Storage&)> blocks;
  ResultsListLook look;
  SceneName next;  // the table "Continue" returns to
};

SceneFactory resultsScreen(ResultsScreenSetup setup);

}  // namespace kv::ui
