// The league table screen: the four divisions side by side, the player's on view, each a
// list that scrolls on its own; "Play" computes the next round or, once the season's
// rounds are all played, ends the season.
#include "competition/leagueDocuments.h"
#include "scenes/competitionScreens/tableScreen.h"
#include "scenes/leagueHandler/leagueScenes.h"
#include "scenes/ui/look.h"

namespace kv {
namespace {

constexpr Color kTitleColour{0.85f, 0.85f, 0};
constexpr Color kPromotionColour{0.59f, 0.88f, 0.95f};
constexpr Color kRelegationColour{0.85f, 0, 0};

Color placeColour(int division, int place, int round) {
  switch (placeZone(division, place, round)) {
    case PlaceZone::title: return kTitleColour;
    case PlaceZone::promotion: return kPromotionColour;
    case PlaceZone::relegation: return kRelegationColour;
    case PlaceZone::none: break;
  }
  return ui::kWhite;
}

std::optional<ui::Tables> divisionTables(const Storage& storage) {
  const auto league = loadLeague(storage);
  if (!league || league->record.seasonFinished()) return std::nullopt;
  const int round = league->record.round;
  ui::Tables tables;
  for (int n = 1; n <= kDivisions; ++n) {
    auto rows = ui::rankedRows(league->standings.list(n), league->qualities, league->record.team);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].placeColour = placeColour(n, int(i) + 1, round);
    tables.pages.push_back(std::move(rows));
  }
  tables.onView = league->record.division - 1;
  tables.venue = league->record.field;
  const SceneName next = round >= kSeasonOver ? scene::leagueHandler::endOfSeason : scene::leagueHandler::simulateRound;
  tables.play = [next](const Storage&) { return ui::TableStep{next}; };
  return tables;
}

}  // namespace

std::unique_ptr<Scene> makeLeagueView(Services& s) {
  static const SceneFactory factory =
      ui::tableScreen({"League", scene::leagueHandler::league, ui::TablePages::lists,
                       [](int page) { return "Division " + std::to_string(page + 1); }, divisionTables});
  return factory(s);
}

}  // namespace kv
