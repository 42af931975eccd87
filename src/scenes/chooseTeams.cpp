// Quick play: the player's team on the left, the computer's on the right, then "Play".
#include "app/catalogue.h"
#include "app/gameCondition.h"
#include "app/sessionVariables.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/session.h"
#include "scenes/nextScene.h"
#include "scenes/ui/look.h"
#include "scenes/ui/teamList.h"

namespace kv {
namespace {

constexpr float kHalf = ui::kWidth / 2;
constexpr float kDividerWidth = 4;
constexpr int kRandomRow = 0;
constexpr int kFirstTeamRow = 1;
constexpr int kLastTeamRow = static_cast<int>(kTeams.size());

// The right list mirrors the left: flag towards the outer edge, name towards the middle.
constexpr ui::TeamRowLook kPlayerRow{90, 175, Align::Left};
constexpr ui::TeamRowLook kComputerRow{kHalf - 90, kHalf - 175, Align::Right};

class ChooseTeams : public Scene {
public:
  using Scene::Scene;

  void create() override {
    ui::screenFrame(&view(), "Choose teams");
    newText(&view(), "Player", kHalf / 2, ui::kHeaderHeight / 2, 40, Align::Center, ui::kWhite);
    newText(&view(), "AI", kHalf + kHalf / 2, ui::kHeaderHeight / 2, 40, Align::Center, ui::kWhite);
    player_ = std::make_unique<ui::TeamList>(&view(), services, 0, kHalf, kPlayerRow, true);
    computer_ = std::make_unique<ui::TeamList>(&view(), services, kHalf, kHalf, kComputerRow, true);
    float listHeight = ui::kHeight - ui::kHeaderHeight;
    newRect(&view(), kHalf, ui::kHeaderHeight + listHeight / 2, kDividerWidth, listHeight, {1, 1, 1, 0.5f});
    player_->onRowTap = [this](int row) { choose(*player_, *computer_, row); };
    computer_->onRowTap = [this](int row) { choose(*computer_, *player_, row); };

    buttons_.add(&view(), "Back to menu", ui::kBottomLeftX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] {
                   ui::playButtonSound(services);
                   ui::leadTo(services, scene::playMenu, [this](bool on) { buttons_.setListening(on); });
                 });
    buttons_.add(&view(), "Play", ui::kBottomRightX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] { play(); });
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    decodeVenueAhead();
    player_->setListening(true);
    computer_->setListening(true);
    buttons_.setListening(true);
  }

  void hide(Phase phase) override {
    if (phase != Phase::Will) return;
    player_->setListening(false);
    computer_->setListening(false);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  // The two sides never hold the same team, but both may hold "random".
  void choose(ui::TeamList& list, const ui::TeamList& other, int row) {
    if (row != kRandomRow && row == other.selected()) return;
    ui::playSelectionSound(services);
    list.setSelected(row);
    decodeVenueAhead();
  }

  // With both teams chosen "Play" is the next tap: the match's venue is decoded meanwhile (a
  // random venue is drawn only when the match starts, so it is left to the match). Not before:
  // a list being browsed should not hold a venue's pixels too.
  void decodeVenueAhead() {
    if (player_->selected() < 0 || computer_->selected() < 0) return;
    ui::decodeVenueAhead(services, services.session.get(var::field));
  }

  int drawRow(int avoid) {
    int row = rng().integer(kFirstTeamRow, kLastTeamRow);
    while (row == avoid) row = rng().integer(kFirstTeamRow, kLastTeamRow);
    return row;
  }

  void play() {
    ui::playButtonSound(services);
    // Without both teams nothing happens but the sound.
    if (player_->selected() < 0 || computer_->selected() < 0) return;
    Session& session = services.session;
    session.set(var::gameCondition, gameCondition::normal);
    int home = player_->selected() == kRandomRow ? drawRow(computer_->selected()) : player_->selected();
    int away = computer_->selected() == kRandomRow ? drawRow(home) : computer_->selected();
    session.set(var::homeTeam, player_->team(home));
    session.set(var::awayTeam, computer_->team(away));
    ui::leadTo(services, scene::matchOf(session.get(var::mode)), [this](bool on) { buttons_.setListening(on); });
  }

  std::unique_ptr<ui::TeamList> player_, computer_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeChooseTeams(Services& s) { return std::make_unique<ChooseTeams>(s); }

}  // namespace kv
