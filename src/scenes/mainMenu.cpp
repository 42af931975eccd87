// The home screen: five buttons, and the menu music, started once per run.
#include "platform/audio.h"
#include "scenes/ui/menuScreen.h"

namespace kv {
namespace {

constexpr int kLoopForever = -1;

class MainMenu : public ui::MenuScreen {
public:
  explicit MainMenu(Services& s)
      : MenuScreen(s, "Menu",
                   {{"Play", scene::playMenu},
                    {"Help", scene::help},
                    {"Settings", scene::settingsHub},
                    {"Info", scene::info},
                    {"Progress", scene::progress}},
                   -1) {}

  // The menu is kept for the whole run, so this starts the music exactly once.
  void create() override {
    MenuScreen::create();
    services.audio.play(ui::kMenuMusic, ui::kMusicChannel, kLoopForever);
  }
};

}  // namespace

std::unique_ptr<Scene> makeMainMenu(Services& s) { return std::make_unique<MainMenu>(s); }

}  // namespace kv
