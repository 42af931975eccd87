// The group results view: the round just applied, one block per group.
#include "competition/tournamentDocuments.h"
#include "competition/tournamentSteps.h"
#include "scenes/competitionScreens/resultsScreen.h"
#include "scenes/tournamentHandler/tournamentScenes.h"

namespace kv {
namespace {

// Both reads must succeed: without the groups or the round the list stays empty, and with them
// there is one block per group, in group order, even for a group without matches.
std::vector<ui::ResultBlock> groupBlocks(const Storage& storage) {
  std::vector<ui::ResultBlock> blocks;
  const auto record = readTournamentRecord(storage);
  // Stays empty without a record, and the loop below then marks no line as the player's own.
  const std::string own = record ? record->team : std::string();
  if (auto groups = readGroups(storage))
    if (auto round = readGroupRound(storage, *groups))
      for (int x = 0; x < kGroupCount; ++x) {
        ui::ResultBlock block{std::string("Group ") + kGroupLetters[size_t(x)], {}};
        for (const MatchOutcome& m : (*round)[size_t(x)]) {
          // Taken before the push, so it is the place this line is about to get: with one line
          // already in the block, own becomes 1.
          if (!own.empty() && m.names(own)) block.own = int(block.lines.size());
          block.lines.push_back(ui::resultLine(m.first, m.firstGoals, m.secondGoals, m.second));
        }
        blocks.push_back(std::move(block));
      }
  return blocks;
}

}  // namespace

std::unique_ptr<Scene> makeGroupsResultView(Services& s) {
  static const SceneFactory factory =
      ui::resultsScreen({groupBlocks, ui::ResultsListLook{}, scene::tournamentHandler::groupsView});
  return factory(s);
}

}  // namespace kv
