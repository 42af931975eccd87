// The pause overlay: the match stands still beneath; "Resume" goes on, "Quit match" leaves.
// Either way the overlay hides, and the match scene hears of it as it starts to hide.
#include "app/sessionVariables.h"
#include "platform/scenes.h"
#include "platform/session.h"
#include "scenes/ui/look.h"

namespace kv {
namespace {

class PauseOverlay : public Scene {
public:
  using Scene::Scene;

  void create() override {
    Node* v = &view();
    ui::coverBelowHeader(v);  // the header band stays uncovered, so score and clock show
    buttons_.add(v, "Resume", ui::kWidth / 2, ui::kHeight / 2, ui::kMenuButtonW, ui::kMenuButtonH,
                 [this] { leave(false); });
    buttons_.add(v, "Quit match", ui::kWidth / 2, ui::kHeight / 2 + 300, ui::kMenuButtonW, ui::kMenuButtonH,
                 [this] { leave(true); });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }

  bool key(const std::string& key) override {
    if (!ui::isBackKey(key)) return false;
    if (buttons_[0].listening()) leave(false);
    return true;
  }

private:
  void leave(bool quit) {
    buttons_.setListening(false);
    ui::playButtonSound(services);
    if (quit) services.session.set(var::quitGame, "yes");
    services.scenes.hideOverlay();
  }

  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makePause(Services& s) { return std::make_unique<PauseOverlay>(s); }

}  // namespace kv
