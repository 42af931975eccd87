// How a tournament ends: the end screen with the player's final standing, or the
// not-qualified overlay for a team that is out. Either counts the tournament once, on its
// one button.
#include "competition/tournamentSteps.h"
#include "scenes/competitionScreens/endScreen.h"
#include "scenes/tournamentHandler/tournamentScenes.h"
#include "scenes/ui/look.h"
#include "scenes/ui/notice.h"

#include <array>

namespace kv {
namespace {

// The end screen's pictures and sounds, one a final standing; any other phase shows as a
// fourth place.
constexpr std::array<ui::EndPicture, 4> kStandingPictures = {{
    {phaseText(TournamentPhase::win), "Images/winners.jpg", "Audio/goal.mp3"},
    {phaseText(TournamentPhase::runnerUp), "Images/runnerUp.jpg", nullptr},
    {phaseText(TournamentPhase::thirdPlace), "Images/thirdPlace.jpg", nullptr},
    {phaseText(TournamentPhase::fourthPlace), "Images/fourthPlace.jpg", nullptr},
}};
constexpr float kContinueY = ui::kHeight - 250;

// An outcome is returned even without a record; the phase is then empty. The picture key goes
// through shownStanding, which narrows the phase to a standing, while the header is chosen from
// the phase as stored.
std::optional<ui::EndOutcome> standing(const Storage& storage) {
  auto record = readTournamentRecord(storage);
  const std::optional<TournamentPhase> phase = record ? record->phase : std::nullopt;
  return ui::EndOutcome{std::string(phaseText(shownStanding(phase))), std::string(standingHeader(phase))};
}

// The confirm step given to the end screen: it closes the tournament first and then names the hub
// as the scene to go to.
SceneName confirmStanding(const Storage& storage) {
  closeTournament(storage);
  return scene::tournamentHandler::tournament;
}

constexpr float kPanelW = 0.8f * ui::kWidth, kPanelH = 0.2f * ui::kHeight;

class NotQualified : public Scene {
public:
  using Scene::Scene;

  void create() override {
    auto record = readTournamentRecord(services.storage);
    const std::optional<TournamentPhase> phase = record ? record->phase : std::nullopt;
    // The default wording also stands when the record or its phase is missing; only the
    // quarter-final and semi-final phases replace it.
    std::string second = "to the knockout phase";
    if (phase == TournamentPhase::quarterFinals) second = " to quarter-finals";
    if (phase == TournamentPhase::semiFinals) second = " to semi finals";
    ui::modalPanel(&view(), "Not qualified", kPanelW, kPanelH);
    Node* text = newText(&view(), "Your team was not qualified\n" + second, ui::kWidth / 2, ui::kHeight / 2 - 80, 40,
                         Align::Center, ui::kWhite);
    // The text is centred on the panel, so the 20 units leave 10 free at each side.
    ui::fitWidth(text, kPanelW - 20);
    buttons_.add(&view(), "Accept", ui::kWidth / 2, ui::kHeight / 2 + 110, ui::kListButtonW, ui::kListButtonH,
                 [this] { accept(); });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }
  // The back key presses "Accept", so dismissing the overlay this way closes the tournament too.
  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  // Closes the tournament, then leaves for the hub. The order matters: the record is written
  // first, and the overlay that runs this code goes away halfway through.
  void accept() {
    ui::playButtonSound(services);
    buttons_.setListening(false);
    // Taken while the overlay still exists. After hideOverlay no member may be used, so the
    // remaining calls go through this local reference.
    Services& s = services;
    // Counted before the close, so that tellIfNotSaved can tell whether a write failed during it.
    const int failed = s.storage.failedWrites();
    closeTournament(s.storage);
    s.scenes.hideOverlay();  // the overlay is discarded as it hides
    s.scenes.gotoScene(scene::tournamentHandler::tournament);
    // The group and knockout views show the tournament just closed. Removing them makes the next
    // visit build them again from the record of that time.
    s.scenes.removeScene(scene::tournamentHandler::groupsView);
    s.scenes.removeScene(scene::tournamentHandler::knockout);
    ui::tellIfNotSaved(s, failed);
  }

  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeTournamentEnd(Services& s) {
  static const SceneFactory factory =
      ui::endScreen({kStandingPictures, "Tournament", kContinueY, standing, confirmStanding});
  return factory(s);
}
std::unique_ptr<Scene> makeNotQualified(Services& s) { return std::make_unique<NotQualified>(s); }

}  // namespace kv
