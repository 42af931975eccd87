#pragma once
// A screen of big stacked buttons, each leading to a scene: the main menu and the play menu.
#include "platform/scenes.h"
#include "scenes/ui/look.h"

#include <string>
#include <vector>

namespace kv::ui {

struct MenuEntry {
  std::string label;
  SceneName scene;
};

class MenuScreen : public Scene {
public:
  // backEntry: the entry the back key presses, or -1 when the screen has no way back.
  MenuScreen(Services& s, std::string title, std::vector<MenuEntry> entries, int backEntry,
             float spacing = kMenuButtonH + 108);

  void create() override;
  void show(Phase phase) override;
  bool key(const std::string& name) override;

private:
  std::string title_;
  std::vector<MenuEntry> entries_;
  int backEntry_;
  float spacing_;
  ButtonSet buttons_;
};

}  // namespace kv::ui
