// The group view: eight group tables side by side, the player's group on view; "Play"
// starts the next round, and after the third round "Continue" leads into the knockout.
#include "competition/tournamentSteps.h"
#include "scenes/competitionScreens/tableScreen.h"
#include "scenes/nextScene.h"
#include "scenes/tournamentHandler/tournamentScenes.h"

namespace kv {
namespace {

std::optional<ui::Tables> groupTables(const Storage& storage) {
  auto record = readTournamentRecord(storage);
  auto groups = readGroups(storage);
  if (!record || !playable(*record) || !groups) return std::nullopt;
  const Qualities qualities = readFrozenQualities(storage, kTournamentQualityDocument);
  ui::Tables tables;
  for (const auto& group : *groups) tables.pages.push_back(ui::rankedRows(group, qualities, record->team));
  tables.onView = std::max(groupOf(*groups, record->team), 0);
  tables.venue = record->field;
  if (record->phase != TournamentPhase::roundOf16) {
    tables.play = [](const Storage&) { return ui::TableStep{scene::tournamentHandler::simulateRound}; };
    return tables;
  }
  tables.playLabel = "Continue";
  tables.play = [](const Storage& s) {
    const TournamentStep next = leaveGroupStage(s);
    return ui::TableStep{scene::sceneOf(next), next == TournamentStep::notQualified};
  };
  return tables;
}

}  // namespace

std::unique_ptr<Scene> makeGroupsView(Services& s) {
  static const SceneFactory factory =
      ui::tableScreen({"Tournament", scene::tournamentHandler::tournament, ui::TablePages::panels,
                       [](int page) { return std::string("Group ") + kGroupLetters[size_t(page)]; }, groupTables});
  return factory(s);
}

}  // namespace kv
