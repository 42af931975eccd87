#include "scenes/competitionScreens/tableScreen.h"

#include "scenes/competitionScreens/pager.h"
#include "scenes/competitionScreens/passThrough.h"
#include "scenes/ui/look.h"

#include <memory>

namespace kv::ui {
namespace {

// The group panels: four rows fit a panel.
constexpr float kPanelW = 844, kPanelH = 900, kPanelCorner = 50;
constexpr float kPanelY = kHeight / 2 - 50;
constexpr float kPanelTop = kPanelY - kPanelH / 2;
constexpr float kColumnHeaderDrop = 60;  // from the panel's top edge to the column header
constexpr float kFirstRowDrop = 150;     // from the column header to the first row

// The division lists: room under the last row, clear of the buttons.
constexpr float kListBottomMargin = 250;

class TableScreen : public Scene {
public:
  TableScreen(Services& s, std::shared_ptr<const TableScreenSetup> setup) : Scene(s), setup_(std::move(setup)) {}

  void create() override {
    Node* title = screenFrame(&view(), "");
    std::optional<Tables> tables = setup_->read(services.storage);
    usable_ = tables.has_value();
    if (!usable_) {
      title->setText(setup_->title);
      return;
    }
    play_ = std::move(tables->play);
    venue_ = tables->venue;
    // Group panels and division lists alike page by a tap near an edge below the header,
    // the arrows beside the table; a division list's rows reach under those edges.
    pager_ = std::make_unique<Pager>(&view(), services, int(tables->pages.size()), tables->onView, title,
                                     setup_->pageTitle);
    for (size_t i = 0; i < tables->pages.size(); ++i) addPage(pager_->page(int(i)), tables->pages[i]);
    pager_->raise();
    buttons_.add(&view(), "Back", kBottomLeftX, kBottomButtonY, kListButtonW, kListButtonH, [this] {
      playButtonSound(services);
      setListening(false);
      leaveAndDiscard(services, *this, setup_->hub);
    });
    buttons_.add(&view(), tables->playLabel, kBottomRightX, kBottomButtonY, kListButtonW, kListButtonH,
                 [this] { play(); });
    // Taps on the two buttons never page, listening or not.
    pager_->keepClear(buttons_[0].shape());
    pager_->keepClear(buttons_[1].shape());
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    if (!usable_) {
      leaveAndDiscard(services, *this, setup_->hub);
      return;
    }
    decodeVenueAhead(services, venue_);
    setListening(true);
  }

  void hide(Phase phase) override {
    if (phase == Phase::Will && usable_) setListening(false);
  }

  bool key(const std::string& name) override { return isBackKey(name) && usable_ && buttons_.press(0); }

private:
  void addPage(Node* page, const std::vector<TableRow>& rows) {
    if (setup_->look == TablePages::panels) {
      // Taps on the table never page, however near the edge.
      pager_->keepClear(newRoundedRect(page, kWidth / 2, kPanelY, kPanelW, kPanelH, kPanelCorner, kPanelGreen));
      const TableLook look{kWidth / 2 - kPanelW / 2, kWidth / 2 + kPanelW / 2, kPanelTop + kColumnHeaderDrop,
                           kFirstRowDrop, false, kPanelCorner};
      addStandingsTable(page, look, rows);
      return;
    }
    auto list = std::make_unique<ScrollView>(page, services.input, services.timers, services.clock, 0, kHeaderHeight,
                                             kWidth, kHeight - kHeaderHeight, ScrollView::Direction::Vertical);
    pager_->swipeFrom(*list);
    TableLook look;
    look.headerY = kListMargin + kTextSize / 2;
    look.places = true;
    // Only the rows in view are in the tree; the header always is.
    const TableColumns columns = addStandingsHeader(list->content(), look);
    const float last = standingsRowY(look, int(rows.size()) - 1);
    windows_.push_back(
        std::make_unique<RowWindow>(*list, int(rows.size()), standingsRowY(look, 0) - kTableRowSpacing / 2,
                                    kTableRowSpacing, [look, columns, rows](Node* row, int i) {
                                      addStandingsRow(row, look, columns, rows[size_t(i)], standingsRowY(look, i));
                                    }));
    list->setContentLength(last + kTableRowSpacing / 2 + kListBottomMargin);
    // The player's row is in view above the buttons from the start: a row further down
    // opens in the middle of that part of the list.
    const float aboveButtons = kBottomButtonsTop - kHeaderHeight;
    for (size_t i = 0; i < rows.size(); ++i) {
      const float rowY = standingsRowY(look, int(i));
      if (rows[i].own && rowY + kTableRowSpacing / 2 > aboveButtons) list->setOffset(rowY - aboveButtons / 2);
    }
    lists_.push_back(std::move(list));
  }

  void setListening(bool on) {
    buttons_.setListening(on);
    pager_->setListening(on);
    for (auto& list : lists_) list->setListening(on);
  }

  void play() {
    playButtonSound(services);
    const int failed = services.storage.failedWrites();
    const TableStep step = play_(services.storage);
    if (step.overlay) {
      services.scenes.showOverlay(step.scene);
      return;
    }
    setListening(false);
    Services& s = services;
    leaveAndDiscard(s, *this, step.scene);
    tellIfNotSaved(s, failed);
  }

  std::shared_ptr<const TableScreenSetup> setup_;
  bool usable_ = false;
  std::function<TableStep(const Storage&)> play_;
  std::string venue_;
  std::unique_ptr<Pager> pager_;
  std::vector<std::unique_ptr<ScrollView>> lists_;
  std::vector<std::unique_ptr<RowWindow>> windows_;  // one for each of lists_
  ButtonSet buttons_;
};

}  // namespace

SceneFactory tableScreen(TableScreenSetup setup) { return sceneWithSetup<TableScreen>(std::move(setup)); }

}  // namespace kv::ui
