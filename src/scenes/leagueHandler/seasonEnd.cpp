// The end-of-season screen: the outcome the end of season stored, with its sound and its
// picture (or "You got 7th place"), and one "Continue" that counts the outcome and starts
// the next season or, after dropping out, ends the league. Showing it writes nothing, so
// closing the game here shows the same outcome again next time.
#include "competition/leagueFlow.h"
#include "platform/audio.h"
#include "platform/scenes.h"
#include "scenes/competition/passThrough.h"
#include "scenes/ui/look.h"

namespace kv {
namespace {

constexpr float kContinueY = 1700;
constexpr float kButtonOpacity = 0.9f;
constexpr int kPlaceTextSize = 80;
// The outcome sounds. The button sound stays loaded: every screen plays it, and releasing
// it here would cut the "Continue" that leaves this screen.
constexpr const char* kSounds[] = {"Audio/goal.mp3", "Audio/booing.mp3"};

class EndScreen : public Scene {
public:
  using Scene::Scene;

  void create() override {
    const auto screen = readSeasonEnd(services.storage);
    Node* v = &view();
    const std::string header = screen ? screen->header : "League";
    if (screen && !screen->image.empty()) {
      const float below = ui::kHeight - ui::kHeaderHeight;
      newImage(v, screen->image, ui::kWidth / 2, ui::kHeaderHeight + below / 2, ui::kWidth, below);
      ui::header(v, header);
    } else {
      ui::screenFrame(v, header);
      if (screen)
        newText(v, "You got " + header, ui::kWidth / 2, ui::kHeight / 2, kPlaceTextSize, Align::Center, ui::kWhite);
    }
    if (screen && !screen->sound.empty()) services.audio.play(screen->sound);
    Button& next = buttons_.add(v, "Continue", ui::kWidth / 2, kContinueY, ui::kMenuButtonW, ui::kMenuButtonH,
                                [this] { leave(); });
    next.shape()->fill.a = kButtonOpacity;
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }

  void destroy() override {
    for (const char* sound : kSounds) services.audio.release(sound);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  void leave() {
    ui::playButtonSound(services);
    buttons_.setListening(false);
    // Built from the documents again at its next showing.
    ui::leaveAfterStep(services, *this, [this] { return confirmSeasonEnd(services.storage); });
  }

  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeLeagueSeasonEnd(Services& s) { return std::make_unique<EndScreen>(s); }

}  // namespace kv
