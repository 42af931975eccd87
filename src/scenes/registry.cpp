#include "scenes/registry.h"

#include "platform/scenes.h"

namespace kv {

// Each scene's unit defines its factory.
std::unique_ptr<Scene> makeMainMenu(Services&);

void registerScenes(SceneManager& scenes) {
  scenes.add("mainMenu", makeMainMenu);
}

}  // namespace kv
