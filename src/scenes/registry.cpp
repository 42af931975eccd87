#include "scenes/registry.h"

#include "platform/scenes.h"

#include <string>

namespace kv {

// Each scene's unit defines its factory.
std::unique_ptr<Scene> makeMatchScene(Services&, const std::string& mode);
std::unique_ptr<Scene> makePause(Services&);
std::unique_ptr<Scene> makeMatchEnd(Services&);
std::unique_ptr<Scene> makeMainMenu(Services&);

void registerScenes(SceneManager& scenes) {
  // One match scene, three modes: they differ in data only.
  scenes.add("matchesHandler.standardMatch", [](Services& s) { return makeMatchScene(s, "4-a-side"); });
  scenes.add("matchesHandler.2vs2Match", [](Services& s) { return makeMatchScene(s, "2 vs 2"); });
  scenes.add("matchesHandler.halflineMatch", [](Services& s) { return makeMatchScene(s, "halfline"); });
  scenes.add("matchesHandler.pause", makePause);
  scenes.add("matchesHandler.matchEnd", makeMatchEnd);
  scenes.add("mainMenu", makeMainMenu);
}

}  // namespace kv
