// The home screen: five buttons, and the menu music, started once per run.
#include "platform/audio.h"
#include "platform/scenes.h"
#include "scenes/ui/look.h"

namespace kv {
namespace {

class MainMenu : public Scene {
public:
  using Scene::Scene;

  void create() override {
    ui::screenFrame(&view(), "Menu");
    services.audio.play("Audio/Not_For_Nothing.mp3", 1, -1);
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }

private:
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeMainMenu(Services& s) { return std::make_unique<MainMenu>(s); }

}  // namespace kv
