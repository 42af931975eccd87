#pragma once
// The table screen of a competition, shared by the tournament's groups and the league's
// divisions: one standings table a page, the player's page on view, paging at the edges,
// "Back" to the hub and "Play" to the next step. The two differ in their pages' look, the
// page titles, and what their documents say; documents that cannot be used send the player
// back to the hub.
#include "platform/scenes.h"
#include "platform/storage.h"
#include "scenes/competitionScreens/standingsTable.h"
#include "scenes/sceneNames.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kv::ui {

// Where "Play" leads: a scene gone to, the table discarded behind it, or an overlay shown
// over the table, whose buttons then stay live beneath it.
struct TableStep {
  SceneName scene;
  bool overlay = false;
};

// What the documents give when the screen is built.
struct Tables {
  std::vector<std::vector<TableRow>> pages;  // each page's rows in ranking order
  int onView = 0;                            // the player's page
  std::string playLabel = "Play";
  // "Play" as the documents stood when the screen was built; it may write documents.
  std::function<TableStep(const Storage&)> play;
  // The venue of the match "Play" may lead to, decoded ahead while the table is on view.
  std::string venue;
};

enum class TablePages {
  panels,  // a green panel holding four rows, no places
  lists,   // a list scrolling on its own under the header, the places before the flags
};

struct TableScreenSetup {
  std::string title;  // the frame's title when the documents cannot be used
  SceneName hub;      // "Back", and where unusable documents lead
  TablePages look = TablePages::lists;
  std::function<std::string(int)> pageTitle;  // the header while page i is on view
  // Read each time the screen is built; nothing when the documents cannot be used.
  std::function<std::optional<Tables>(const Storage&)> read;
};

SceneFactory tableScreen(TableScreenSetup setup);

}  // namespace kv::ui
