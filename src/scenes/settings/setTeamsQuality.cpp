// The team quality editor: five rating stars for every team, "Reset" to the defaults and
// "Accept" to store the table.
#include "app/catalogue.h"
#include "app/quality.h"
#include "match/vectors.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "scenes/ui/look.h"
#include "scenes/ui/teamList.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

constexpr const char* kRatingSheet = "Images/ratingSheet.png";
constexpr float kStarSize = 75;
constexpr int kStars = kMaxQuality;
// Sprites are placed by their centres, so the first star's centre is 40 + 37.5 = 77.5 and its left
// edge stands at the margin of 40.
constexpr float kFirstStarX = 40 + kStarSize / 2;
// Names start 35 after the last star: with five stars, at 40 + 375 + 35 = 450.
constexpr float kNameX = 40 + kStars * kStarSize + 35;
constexpr float kFlagX = ui::kWidth - 40 - ui::kFlagSize / 2;
constexpr Frame kEmptyStar{0, 0, 75, 75};
// The two frames differ only in x. rating() tells a filled star by that, so the frames must keep
// different x values.
constexpr Frame kFilledStar{75, 0, 75, 75};

class SetTeamsQuality : public Scene {
public:
  using Scene::Scene;

  // The tables are read once per run: later visits show the ratings as last accepted.
  void create() override {
    ui::screenFrame(&view(), "Set teams quality");
    defaults_ = defaultQualityTable(services.storage);
    accepted_ = loadQualityTable(services.storage);

    list_ = std::make_unique<ScrollView>(&view(), services.input, services.timers, services.clock, 0, ui::kHeaderHeight,
                                         ui::kWidth, ui::kHeight - ui::kHeaderHeight, ScrollView::Direction::Vertical);
    for (size_t t = 0; t < kTeams.size(); ++t) ratings_[t] = qualityOf(accepted_, kTeams[t]);
    rows_ = std::make_unique<RowWindow>(*list_, static_cast<int>(kTeams.size()), ui::kListMargin, ui::kTeamRowSpacing,
                                        [this](Node* row, int index) { buildRow(row, static_cast<size_t>(index)); });
    list_->setContentLength(2 * ui::kListMargin + ui::kTeamRowSpacing * kTeams.size());
    list_->onTap = [this](float x, float y) { tap(x, y); };

    buttons_.add(&view(), "Reset", ui::kBottomLeftX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] { reset(); });
    buttons_.add(&view(), "Accept", ui::kBottomRightX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] { accept(); });
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    list_->setListening(true);
    buttons_.setListening(true);
  }

  void hide(Phase phase) override {
    // The list stops taking touches as soon as the scene starts to leave.
    if (phase == Phase::Will) list_->setListening(false);
  }

  // Back leaves as a phone dialog closes: the ratings go back to those last accepted and
  // nothing is stored.
  bool key(const std::string& name) override {
    if (!ui::isBackKey(name)) return false;
    // Index 0 is "Reset", the first button added. The list and both buttons are switched together,
    // so it stands for the whole screen.
    if (buttons_[0].listening()) {
      ui::playButtonSound(services);
      for (size_t t = 0; t < kTeams.size(); ++t) rate(t, qualityOf(accepted_, kTeams[t]));
      backToHub();
    }
    return true;
  }

private:
  // A row as the ratings stand: its stars, the name and the flag.
  void buildRow(Node* row, size_t team) {
    const float y = ui::rowCentre(static_cast<int>(team));
    for (int k = 0; k < kStars; ++k)
      newSprite(row, kRatingSheet, k < ratings_[team] ? kFilledStar : kEmptyStar, kFirstStarX + kStarSize * k, y,
                kStarSize, kStarSize);
    newText(row, displayName(kTeams[team]), kNameX, y, 40, Align::Left, ui::kWhite);
    newImage(row, flagPath(kTeams[team]), kFlagX, y, ui::kFlagSize, ui::kFlagSize);
  }

  void rate(size_t team, int stars) {
    ratings_[team] = stars;
    // A built row shows it at once; the others when they are built.
    if (Node* row = rows_->row(static_cast<int>(team)))
      for (int k = 0; k < kStars; ++k)
        row->children()[static_cast<size_t>(k)]->frame = k < stars ? kFilledStar : kEmptyStar;
  }

  // The number of the highest filled star.
  int rating(size_t team) const { return std::clamp(ratings_[team], kMinQuality, kStars); }

  void tap(float x, float y) {
    ui::playSelectionSound(services);
    for (size_t t = 0; t < kTeams.size(); ++t)
      for (int k = 0; k < kStars; ++k) {
        const Vec2 star{kFirstStarX + kStarSize * k, ui::rowCentre(static_cast<int>(t))};
        if (isInsideRectangle(Vec2{x, y}, Area{star.x, star.y, kStarSize, kStarSize}).value_or(false)) {
          rate(t, k + 1);
          return;
        }
      }
  }

  void reset() {
    ui::playButtonSound(services);
    // Only the stars change here. Nothing is stored until "Accept", and Back after a reset still
    // returns to the accepted ratings.
    for (size_t t = 0; t < kTeams.size(); ++t) rate(t, qualityOf(defaults_, kTeams[t]));
  }

  void accept() {
    ui::playButtonSound(services);
    Json table = Json::object();
    // The table is built anew from the stars, one entry for each team under its name in kTeams,
    // the same key qualityOf is given.
    for (size_t t = 0; t < kTeams.size(); ++t) table[std::string(kTeams[t])] = rating(t);
    // Saving comes before the move below, which leaves the local table without its contents.
    saveQualityTable(services.storage, table);
    // Held even when it could not be written: later visits show what was accepted.
    accepted_ = std::move(table);
    backToHub();
  }

  void backToHub() {
    // The list and the buttons are handed over as one switch, so they stay in step during the
    // change of scene.
    ui::leadTo(services, scene::settingsHub, [this](bool on) {
      list_->setListening(on);
      buttons_.setListening(on);
    });
  }

  Json defaults_;
  Json accepted_;
  std::unique_ptr<ScrollView> list_;
  std::array<int, kTeams.size()> ratings_{};  // the stars each team's row shows
  std::unique_ptr<RowWindow> rows_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeSetTeamsQuality(Services& s) { return std::make_unique<SetTeamsQuality>(s); }

}  // namespace kv
