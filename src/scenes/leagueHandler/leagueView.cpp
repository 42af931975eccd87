// The league table screen: the four divisions side by side, the player's on view, each a
// list that scrolls on its own; "Play" computes the next round or, once the season's
// rounds are all played, ends the season.
#include "competition/leagueDocuments.h"
#include "scenes/competition/pager.h"
#include "scenes/competition/passThrough.h"
#include "scenes/competition/standingsTable.h"
#include "scenes/leagueHandler/leagueScenes.h"
#include "scenes/ui/look.h"

#include <memory>

namespace kv {
namespace {

constexpr Color kTitleColour{0.85f, 0.85f, 0};
constexpr Color kPromotionColour{0.59f, 0.88f, 0.95f};
constexpr Color kRelegationColour{0.85f, 0, 0};
constexpr float kBottomMargin = 250;

Color placeColour(int division, int place, int round) {
  switch (placeZone(division, place, round)) {
    case PlaceZone::title: return kTitleColour;
    case PlaceZone::promotion: return kPromotionColour;
    case PlaceZone::relegation: return kRelegationColour;
    case PlaceZone::none: break;
  }
  return ui::kWhite;
}

std::string divisionTitle(int page) { return "Division " + std::to_string(page + 1); }

class LeagueView : public Scene {
public:
  using Scene::Scene;

  void create() override {
    Node* title = ui::screenFrame(&view(), "");
    const auto league = loadLeague(services.storage);
    usable_ = league && !league->record.seasonFinished();
    if (!usable_) {
      title->setText("League");
      return;
    }
    round_ = league->record.round;
    pager_ =
        std::make_unique<ui::Pager>(&view(), services, kDivisions, league->record.division - 1, title, divisionTitle);
    const float listHeight = ui::kHeight - ui::kHeaderHeight;
    for (int n = 1; n <= kDivisions; ++n) {
      auto list =
          std::make_unique<ScrollView>(pager_->page(n - 1), services.input, services.timers, services.clock, 0,
                                       ui::kHeaderHeight, ui::kWidth, listHeight, ScrollView::Direction::Vertical);
      auto rows = ui::rankedRows(league->standings.list(n), league->qualities);
      for (size_t i = 0; i < rows.size(); ++i) rows[i].placeColour = placeColour(n, int(i) + 1, round_);
      ui::TableLook look;
      look.headerY = ui::kListMargin + ui::kTextSize / 2;
      look.places = true;
      pager_->swipeFrom(*list);
      const float last = ui::addStandingsTable(list->content(), look, rows);
      list->setContentLength(last + ui::kTableRowSpacing / 2 + kBottomMargin);
      lists_.push_back(std::move(list));
    }
    pager_->raise();
    buttons_.add(&view(), "Back", ui::kBottomLeftX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] { leave("leagueHandler.league"); });
    buttons_.add(&view(), "Play", ui::kBottomRightX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH, [this] {
      leave(round_ >= kSeasonOver ? "leagueHandler.endOfSeason" : "leagueHandler.simulateRound");
    });
    // Taps on the two buttons never page.
    pager_->keepClear(buttons_[0].shape());
    pager_->keepClear(buttons_[1].shape());
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    if (!usable_) {
      ui::leaveAndDiscard(services, *this, "leagueHandler.league");
      return;
    }
    setListening(true);
  }

  void hide(Phase phase) override {
    if (phase == Phase::Will && pager_) setListening(false);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && usable_ && buttons_.press(0); }

private:
  void setListening(bool on) {
    buttons_.setListening(on);
    pager_->setListening(on);
    for (auto& list : lists_) list->setListening(on);
  }

  void leave(const std::string& scene) {
    ui::playButtonSound(services);
    setListening(false);
    ui::leaveAndDiscard(services, *this, scene);
  }

  bool usable_ = false;
  int round_ = 1;
  std::unique_ptr<ui::Pager> pager_;
  std::vector<std::unique_ptr<ScrollView>> lists_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeLeagueView(Services& s) { return std::make_unique<LeagueView>(s); }

}  // namespace kv
