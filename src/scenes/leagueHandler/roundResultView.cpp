// The round results screen: every result of the round just applied, one block per
// division, without division 4 in the rounds it rests.
#include "competition/leagueDocuments.h"
#include "scenes/competitionScreens/resultsScreen.h"
#include "scenes/leagueHandler/leagueScenes.h"
#include "scenes/ui/look.h"

namespace kv {
namespace {

// 1125 units from one division's heading to the next: ten lines 100 units apart fit.
constexpr ui::ResultsListLook kLook{1125, 100, 60, 50, ui::kListMargin, 200};

std::vector<ui::ResultBlock> divisionBlocks(const Storage& storage) {
  const LeagueRound round = readLeagueRound(storage);
  const auto record = readLeagueRecord(storage);
  // The counter has moved past the round shown: 16 or less means division 4 played it.
  const bool divisionFour = record && !record->seasonFinished() && record->round <= kDivisionFourRounds + 1;
  std::vector<ui::ResultBlock> blocks;
  for (int n = 1; n <= kDivisions; ++n) {
    if (n == kDivisions && !divisionFour) continue;
    ui::ResultBlock block{"Division " + std::to_string(n), {}};
    for (const LeagueResult& r : round.division[size_t(n - 1)]) {
      if (record && r.names(record->team)) block.own = int(block.lines.size());
      block.lines.push_back(ui::resultLine(r.home, r.homeGoals, r.awayGoals, r.away));
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

}  // namespace

std::unique_ptr<Scene> makeLeagueRoundResultView(Services& s) {
  static const SceneFactory factory = ui::resultsScreen({divisionBlocks, kLook, scene::leagueHandler::leagueView});
  return factory(s);
}

}  // namespace kv
