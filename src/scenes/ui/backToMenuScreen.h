#pragma once
// A screen whose one way out is its "Back to menu" button; the back key presses it.
#include "platform/scenes.h"
#include "scenes/ui/look.h"

namespace kv::ui {

class BackToMenuScreen : public Scene {
public:
  using Scene::Scene;

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }
  bool key(const std::string& name) override { return isBackKey(name) && buttons_.press(0); }

protected:
  // The button at (x, y); with discardOnLeave the screen is rebuilt on its next visit.
  void addBackToMenu(float x, float y, float w, float h, bool discardOnLeave = false);

private:
  ButtonSet buttons_;
};

}  // namespace kv::ui
