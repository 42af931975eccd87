// The knockout view: the decided part of the bracket, flags at their places on the
// bracket picture; "Play" starts the next step while the player's team is still in.
#include "app/catalogue.h"
#include "competition/tournamentSteps.h"
#include "scenes/competitionScreens/passThrough.h"
#include "scenes/tournamentHandler/tournamentScenes.h"
#include "scenes/ui/look.h"

#include <array>

namespace kv {
namespace {

constexpr float kFlag = 87;
constexpr std::array<float, 8> kSixteenX = {85, 215, 345, 475, 605, 735, 865, 995};
constexpr std::array<float, 4> kQuarterX = {150, 410, 670, 930};
constexpr std::array<float, 2> kSemiX = {280, 800};
constexpr float kFinalX = 540, kThirdPlaceX = 135;

struct PhaseTitle {
  TournamentPhase phase;
  std::string_view title;
};
constexpr std::array<PhaseTitle, 4> kTitles = {{{TournamentPhase::roundOf16, "Round of 16"},
                                                {TournamentPhase::quarterFinals, "Quarter-finals"},
                                                {TournamentPhase::semiFinals, "Semi-finals"},
                                                {TournamentPhase::final, "Final"}}};

// Stages are shown from their phase on.
int stageIndex(std::optional<TournamentPhase> phase) {
  for (size_t i = 0; i < kTitles.size(); ++i)
    if (kTitles[i].phase == phase) return int(i);
  return -1;
}

class KnockoutView : public Scene {
public:
  using Scene::Scene;

  void create() override {
    auto record = readTournamentRecord(services.storage);
    auto bracket = readBracket(services.storage);
    const int stage = record ? stageIndex(record->phase) : -1;
    usable_ = record && record->isThere && playable(*record) && bracket && stage >= 0;
    ui::screenFrame(&view(), usable_ ? std::string(kTitles[size_t(stage)].title) : "Tournament");
    if (!usable_) return;
    const float h = ui::kHeight - ui::kHeaderHeight;
    newImage(&view(), "Images/brackets.png", ui::kWidth / 2, ui::kHeaderHeight + h / 2, ui::kWidth, h);
    own_ = record->team;
    venue_ = record->field;
    const Bracket& b = *bracket;
    for (size_t k = 0; k < 8; ++k) {
      const float y = k < 4 ? 200 : ui::kHeight - 380;
      const size_t slot = (k % 4) * 2;
      flag(b.roundOf16[k][0], kSixteenX[slot], y);
      flag(b.roundOf16[k][1], kSixteenX[slot + 1], y);
    }
    if (stage >= 1)
      for (size_t k = 0; k < 4; ++k) pair(b.quarterFinals[k], kQuarterX, (k % 2) * 2, k < 2 ? 390 : ui::kHeight - 570);
    if (stage >= 2)
      for (size_t k = 0; k < 2; ++k) pair(b.semiFinals[k], kSemiX, 0, k < 1 ? 580 : ui::kHeight - 760);
    if (stage >= 3) {
      upright(b.final, kFinalX);
      upright(b.thirdPlace, kThirdPlaceX);
    }
    in_ = stillIn(b, *record->phase, record->team);
    buttons_.add(&view(), "Back", ui::kBottomLeftX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH, [this] {
      ui::playButtonSound(services);
      buttons_.setListening(false);
      ui::leaveAndDiscard(services, *this, scene::tournamentHandler::tournament);
    });
    buttons_.add(&view(), "Play", ui::kBottomRightX, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH, [this] {
      ui::playButtonSound(services);
      if (!in_) {
        services.scenes.showOverlay(scene::tournamentHandler::notQualified);
        return;
      }
      buttons_.setListening(false);
      ui::leaveAndDiscard(services, *this, scene::tournamentHandler::simulateKnockout);
    });
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    if (!usable_) {
      ui::leaveAndDiscard(services, *this, scene::tournamentHandler::tournament);
      return;
    }
    // "Play" leads to the player's next match while the team is still in: its venue is
    // decoded while the bracket is on view.
    if (in_) ui::decodeVenueAhead(services, venue_);
    buttons_.setListening(true);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  // The player's own flag wears a red ring wherever it stands, so it is found at once among
  // the others, each in the bracket's thin white ring.
  void flag(const std::string& team, float x, float y) {
    Node* image = newImage(&view(), flagPath(team), x, y, kFlag, kFlag);
    if (team == own_) ui::ringOwnFlag(image, ui::kRed, ui::kBracketRingWidth);
  }

  // One entry of a stage: its first team left of its second, at slots `first` and first + 1.
  template <size_t N>
  void pair(const std::vector<std::string>& entry, const std::array<float, N>& xs, size_t first, float y) {
    for (size_t t = 0; t < entry.size() && t < 2 && first + t < N; ++t) flag(entry[t], xs[first + t], y);
  }

  // The final and the match for third place: first team above, second below.
  void upright(const std::vector<std::string>& entry, float x) {
    if (entry.size() > 0) flag(entry[0], x, 770);
    if (entry.size() > 1) flag(entry[1], x, ui::kHeight - 950);
  }

  bool usable_ = false;
  bool in_ = false;
  std::string own_;
  std::string venue_;  // the tournament's, for its next match
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeKnockoutView(Services& s) { return std::make_unique<KnockoutView>(s); }

}  // namespace kv
