// The group view: eight group tables side by side, the player's group on view; "Play"
// starts the next round, and after the third round "Continue" leads into the knockout.
#include "competition/tournamentSteps.h"
#include "scenes/competition/pager.h"
#include "scenes/competition/passThrough.h"
#include "scenes/competition/standingsTable.h"
#include "scenes/tournamentHandler/tournamentScenes.h"
#include "scenes/ui/look.h"

#include <memory>

namespace kv {
namespace {

constexpr float kPanelW = 844, kPanelH = 900;
constexpr float kPanelY = ui::kHeight / 2 - 50;
constexpr float kPanelTop = kPanelY - kPanelH / 2;
constexpr float kColumnHeaderDrop = 60;  // from the panel's top edge to the column header
constexpr float kFirstRowDrop = 150;     // from the column header to the first row: four rows fit the panel

class GroupsView : public Scene {
public:
  using Scene::Scene;

  void create() override {
    Node* title = ui::screenFrame(&view(), "");
    auto record = readTournamentRecord(services.storage);
    auto groups = readGroups(services.storage);
    usable_ = record && playable(*record) && groups;
    if (!usable_) {
      title->setText("Tournament");
      return;
    }
    phase_ = record->phase;
    const Qualities qualities = readTournamentQualities(services.storage);
    const int own = std::max(groupOf(*groups, record->team), 0);
    pager_ = std::make_unique<ui::Pager>(&view(), services, kGroupCount, own, title,
                                         [](int page) { return std::string("Group ") + kGroupLetters[size_t(page)]; });
    for (int x = 0; x < kGroupCount; ++x) {
      Node* page = pager_->page(x);
      newRoundedRect(page, ui::kWidth / 2, kPanelY, kPanelW, kPanelH, 50, ui::kPanelGreen);
      ui::TableLook look{ui::kWidth / 2 - kPanelW / 2, ui::kWidth / 2 + kPanelW / 2, kPanelTop + kColumnHeaderDrop,
                         kFirstRowDrop, false};
      auto rows = ui::rankedRows((*groups)[size_t(x)], qualities);
      for (auto& row : rows) row.place.clear();  // the group tables show no places
      ui::addStandingsTable(page, look, rows);
    }
    pager_->raise();
    buttons_.add(&view(), "Back", ui::kBottomLeftX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH, [this] {
      ui::playButtonSound(services);
      setListening(false);
      ui::leaveAndDiscard(services, *this, kTournamentHub);
    });
    buttons_.add(&view(), phase_ == "roundOf16" ? "Continue" : "Play", ui::kBottomRightX, ui::kBottomButtonY,
                 ui::kListButtonW, ui::kListButtonH, [this] { play(); });
    // Taps on the two buttons never page, listening or not.
    pager_->keepClear(buttons_[0].shape());
    pager_->keepClear(buttons_[1].shape());
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    if (!usable_) {
      ui::leaveAndDiscard(services, *this, kTournamentHub);
      return;
    }
    setListening(true);
  }

  void hide(Phase phase) override {
    if (phase == Phase::Will && pager_) setListening(false);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  void setListening(bool on) {
    buttons_.setListening(on);
    if (pager_) pager_->setListening(on);
  }

  void play() {
    ui::playButtonSound(services);
    if (phase_ != "roundOf16") {
      setListening(false);
      ui::leaveAndDiscard(services, *this, "tournamentHandler.simulateRound");
      return;
    }
    const int failed = services.storage.failedWrites();
    const std::string next = leaveGroupStage(services.storage);
    if (next == "tournamentHandler.notQualified") {
      // The view stays, its buttons live beneath the overlay.
      services.scenes.showOverlay(next);
      return;
    }
    setListening(false);
    ui::leaveAndDiscard(services, *this, next);
    ui::tellIfNotSaved(services, failed);
  }

  bool usable_ = false;
  std::string phase_;
  std::unique_ptr<ui::Pager> pager_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeGroupsView(Services& s) { return std::make_unique<GroupsView>(s); }

}  // namespace kv
