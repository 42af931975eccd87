#pragma once
// A scene without a screen: each time it is shown it does its work and goes on at once to
// the scene the work names. And the way competition screens leave: discarded behind them.
#include "platform/scenes.h"
#include "scenes/sceneNames.h"

#include <functional>
#include <memory>
#include <string>

namespace kv::ui {

using PassThroughWork = std::function<SceneName(Services&)>;

class PassThrough : public Scene {
public:
  PassThrough(Services& s, PassThroughWork work) : Scene(s), work_(std::move(work)) {}
  void show(Phase phase) override {
    if (phase == Phase::Did) services.scenes.gotoScene(work_(services));
  }

private:
  PassThroughWork work_;
};

inline SceneFactory passThrough(PassThroughWork work) {
  return [work](Services& s) -> std::unique_ptr<Scene> { return std::make_unique<PassThrough>(s, work); };
}

// Goes to `scene` and discards the screen left, so its next entry reads the documents
// afresh; a change that fails leaves it as it was.
inline void leaveAndDiscard(Services& s, Scene& self, SceneName scene) {
  const std::string name = self.name();
  if (s.scenes.gotoScene(scene)) s.scenes.removeScene(name);
}

}  // namespace kv::ui
