// Quick play: the player's team on the left, the computer's on the right, then "Play". The
// two-player pick is the same screen with player 1's team on the left and player 2's on the
// right; it opens on the teams chosen there last ("twoPlayers.json").
#include "app/catalogue.h"
#include "app/gameCondition.h"
#include "app/sessionVariables.h"
#include "app/twoPlayers.h"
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
// Row 0 stands for a random team and the teams follow from row 1, so the last row equals the
// number of teams and not one less.
constexpr int kRandomRow = 0;
constexpr int kFirstTeamRow = 1;
constexpr int kLastTeamRow = static_cast<int>(kTeams.size());

// The right list mirrors the left: flag towards the outer edge, name towards the middle.
constexpr ui::TeamRowLook kPlayerRow{90, 175, Align::Left};
constexpr ui::TeamRowLook kComputerRow{kHalf - 90, kHalf - 175, Align::Right};

// What tells the two picks apart.
struct TeamPick {
  const char* leftLabel;
  const char* rightLabel;
  const char* backLabel;
  std::string_view gameCondition;
  bool kept;  // the choices are kept in "twoPlayers.json"
};

constexpr TeamPick kQuickPlayPick{"Player", "AI", "Back to menu", gameCondition::normal, false};
constexpr TeamPick kTwoPlayerPick{"Player 1", "Player 2", "Back", gameCondition::twoPlayers, true};

class ChooseTeams : public Scene {
public:
  ChooseTeams(Services& s, const TeamPick& pick) : Scene(s), pick_(pick) {}

  void create() override {
    ui::screenFrame(&view(), "Choose teams");
    newText(&view(), pick_.leftLabel, kHalf / 2, ui::kHeaderHeight / 2, 40, Align::Center, ui::kWhite);
    newText(&view(), pick_.rightLabel, kHalf + kHalf / 2, ui::kHeaderHeight / 2, 40, Align::Center, ui::kWhite);
    player_ = std::make_unique<ui::TeamList>(&view(), services, 0, kHalf, kPlayerRow, true);
    computer_ = std::make_unique<ui::TeamList>(&view(), services, kHalf, kHalf, kComputerRow, true);
    float listHeight = ui::kHeight - ui::kHeaderHeight;
    newRect(&view(), kHalf, ui::kHeaderHeight + listHeight / 2, kDividerWidth, listHeight, {1, 1, 1, 0.5f});
    player_->onRowTap = [this](int row) { choose(*player_, *computer_, row); };
    computer_->onRowTap = [this](int row) { choose(*computer_, *player_, row); };

    buttons_.add(&view(), pick_.backLabel, ui::kBottomLeftX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] {
                   ui::playButtonSound(services);
                   ui::leadTo(services, scene::playMenu, [this](bool on) { buttons_.setListening(on); });
                 });
    buttons_.add(&view(), "Play", ui::kBottomRightX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] { play(); });
    if (pick_.kept) {
      const TwoPlayerChoices kept = loadTwoPlayerChoices(services.storage);
      player_->setSelected(rowOf(*player_, kept.player1));
      computer_->setSelected(rowOf(*computer_, kept.player2));
    }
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
    // A choice that cannot be kept (a full disk) is only not there next time.
    if (pick_.kept) saveTwoPlayerChoices(services.storage, {chosen(*player_), chosen(*computer_)});
    decodeVenueAhead();
  }

  static std::string chosen(const ui::TeamList& list) {
    return list.selected() < 0 ? std::string() : list.team(list.selected());
  }

  static int rowOf(const ui::TeamList& list, const std::string& team) {
    for (int row = 0; row < list.rows(); ++row)
      if (!team.empty() && list.team(row) == team) return row;
    return -1;
  }

  // With both teams chosen "Play" is the next tap: the match's venue is decoded meanwhile (a
  // random venue is drawn only when the match starts, so it is left to the match). Not before:
  // a list being browsed should not hold a venue's pixels too.
  void decodeVenueAhead() {
    if (player_->selected() < 0 || computer_->selected() < 0) return;
    ui::decodeVenueAhead(services, services.session.get(var::field));
  }

  // Draws a team row other than avoid, trying again on a match, so there must be at least two
  // teams. Passing kRandomRow avoids nothing, because row 0 is never drawn.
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
    session.set(var::gameCondition, pick_.gameCondition);
    int home = player_->selected() == kRandomRow ? drawRow(computer_->selected()) : player_->selected();
    int away = computer_->selected() == kRandomRow ? drawRow(home) : computer_->selected();
    session.set(var::homeTeam, player_->team(home));
    session.set(var::awayTeam, computer_->team(away));
    ui::leadTo(services, scene::matchOf(session.get(var::mode)), [this](bool on) { buttons_.setListening(on); });
  }

  const TeamPick& pick_;
  std::unique_ptr<ui::TeamList> player_, computer_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeChooseTeams(Services& s) { return std::make_unique<ChooseTeams>(s, kQuickPlayPick); }
std::unique_ptr<Scene> makeTwoPlayerPick(Services& s) { return std::make_unique<ChooseTeams>(s, kTwoPlayerPick); }

}  // namespace kv
