/*
 * Adds the button that leads to the main menu and, if asked, removes the screen once it has been
 * left.
 */
#include "scenes/ui/backToMenuScreen.h"

namespace kv::ui {

void BackToMenuScreen::addBackToMenu(float x, float y, float w, float h, bool discardOnLeave) {
  buttons_.add(&view(), "Back to menu", x, y, w, h, [this, discardOnLeave] {
    playButtonSound(services);
    // A failed change gives false, so a screen that is still showing is not removed.
    if (leadTo(services, scene::mainMenu, [this](bool on) { buttons_.setListening(on); }) && discardOnLeave)
      services.scenes.removeScene(name());
  });
}

}  // namespace kv::ui
