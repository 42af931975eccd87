// The round results screen: every result of the round just applied, one block per
// division, without division 4 in the rounds it rests.
#include "app/catalogue.h"
#include "competition/leagueDocuments.h"
#include "scenes/competition/passThrough.h"
#include "scenes/competition/resultsList.h"
#include "scenes/leagueHandler/leagueScenes.h"
#include "scenes/ui/look.h"

#include <memory>

namespace kv {
namespace {

// 1125 units from one division's heading to the next: ten lines 100 units apart fit.
constexpr ui::ResultsListLook kLook{1125, 100, 60, 50, ui::kListMargin, 200};

class RoundResultView : public Scene {
 public:
  using Scene::Scene;

  void create() override {
    ui::screenFrame(&view(), "Matches result");
    const LeagueRound round = readLeagueRound(services.storage);
    const auto record = readLeagueRecord(services.storage);
    // The counter has moved past the round shown: 16 or less means division 4 played it.
    const bool divisionFour = record && !record->seasonFinished() && record->round <= kDivisionFourRounds + 1;
    std::vector<ui::ResultBlock> blocks;
    for (int n = 1; n <= kDivisions; ++n) {
      if (n == kDivisions && !divisionFour) continue;
      ui::ResultBlock block{"Division " + std::to_string(n), {}};
      for (const LeagueResult& r : round.division[size_t(n - 1)])
        block.lines.push_back(ui::resultLine(r.home, r.homeGoals, r.awayGoals, r.away));
      blocks.push_back(std::move(block));
    }
    list_ = std::make_unique<ui::ResultsList>(&view(), services, blocks, kLook);
    buttons_.add(&view(), "Continue", ui::kWidth / 2, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH, [this] {
      ui::playButtonSound(services);
      setListening(false);
      ui::leaveAndDiscard(services, *this, "leagueHandler.leagueView");
    });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) setListening(true);
  }
  void hide(Phase phase) override {
    if (phase == Phase::Will) setListening(false);
  }
  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

 private:
  void setListening(bool on) {
    buttons_.setListening(on);
    list_->setListening(on);
  }

  std::unique_ptr<ui::ResultsList> list_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeLeagueRoundResultView(Services& s) { return std::make_unique<RoundResultView>(s); }

}  // namespace kv
