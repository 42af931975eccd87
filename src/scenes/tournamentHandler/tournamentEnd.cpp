// How a tournament ends: the end screen with the player's final standing, or the
// not-qualified overlay for a team that is out. Either counts the tournament once, on its
// one button.
#include "competition/tournamentSteps.h"
#include "platform/audio.h"
#include "scenes/competition/passThrough.h"
#include "scenes/tournamentHandler/tournamentScenes.h"
#include "scenes/ui/look.h"

#include <array>

namespace kv {
namespace {

struct Standing {
  std::string_view phase;
  const char* sound;  // nullptr: none
  const char* header;
  const char* image;
};
constexpr std::array<Standing, 4> kStandings = {{
    {"WIN", "Audio/goal.mp3", "WINNERS", "Images/winners.jpg"},
    {"runner-up", nullptr, "Runner-up", "Images/runnerUp.jpg"},
    {"third place", nullptr, "Third place", "Images/thirdPlace.jpg"},
    {"fourth place", nullptr, "Fourth place", "Images/fourthPlace.jpg"},  // and any other value
}};
constexpr const char* kGoalSound = "Audio/goal.mp3";
constexpr float kButtonY = ui::kHeight - 250;
constexpr float kButtonAlpha = 0.9f;

const Standing& standingOf(std::string_view phase) {
  for (const Standing& s : kStandings)
    if (s.phase == phase) return s;
  return kStandings.back();
}

class TournamentEnd : public Scene {
public:
  explicit TournamentEnd(Services& s) : Scene(s) { services.audio.load(kGoalSound); }

  void create() override {
    auto record = readTournamentRecord(services.storage);
    const Standing& standing = standingOf(record ? record->phase : "");
    const float h = ui::kHeight - ui::kHeaderHeight;
    newImage(&view(), standing.image, ui::kWidth / 2, ui::kHeaderHeight + h / 2, ui::kWidth, h);
    ui::header(&view(), standing.header);
    if (standing.sound) services.audio.play(standing.sound);
    Button& b = buttons_.add(&view(), "Continue", ui::kWidth / 2, kButtonY, ui::kMenuButtonW, ui::kMenuButtonH, [this] {
      ui::playButtonSound(services);
      buttons_.setListening(false);
      // The count is written only now, together with the record's close.
      ui::leaveAfterStep(services, *this, [this] {
        closeTournament(services.storage);
        return std::string(kTournamentHub);
      });
    });
    b.shape()->alpha = kButtonAlpha;
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }
  // The button sound stays loaded: every screen plays it, and releasing it here would cut
  // the "Continue" that discards this screen.
  void destroy() override { services.audio.release(kGoalSound); }
  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  ui::ButtonSet buttons_;
};

constexpr float kPanelW = 0.8f * ui::kWidth, kPanelH = 0.2f * ui::kHeight;

class NotQualified : public Scene {
public:
  using Scene::Scene;

  void create() override {
    auto record = readTournamentRecord(services.storage);
    const std::string phase = record ? record->phase : "";
    std::string second = "to the knockout phase";
    if (phase == "quarterFinals") second = " to quarter-finals";
    if (phase == "semiFinals") second = " to semi finals";
    ui::modalPanel(&view(), "Not qualified", kPanelW, kPanelH);
    Node* text = newText(&view(), "Your team was not qualified\n" + second, ui::kWidth / 2, ui::kHeight / 2 - 80, 40,
                         Align::Center, ui::kWhite);
    ui::fitWidth(text, kPanelW - 20);
    buttons_.add(&view(), "Accept", ui::kWidth / 2, ui::kHeight / 2 + 110, ui::kListButtonW, ui::kListButtonH,
                 [this] { accept(); });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }
  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  void accept() {
    ui::playButtonSound(services);
    buttons_.setListening(false);
    Services& s = services;
    const int failed = s.storage.failedWrites();
    closeTournament(s.storage);
    s.scenes.hideOverlay();  // the overlay is discarded as it hides
    s.scenes.gotoScene(kTournamentHub);
    s.scenes.removeScene("tournamentHandler.groupsView");
    s.scenes.removeScene("tournamentHandler.knockout");
    ui::tellIfNotSaved(s, failed);
  }

  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeTournamentEnd(Services& s) { return std::make_unique<TournamentEnd>(s); }
std::unique_ptr<Scene> makeNotQualified(Services& s) { return std::make_unique<NotQualified>(s); }

}  // namespace kv
