#pragma once
// A scene without a screen: each time it is shown it does its work and goes on at once to
// the scene the work names, with the "not saved" notice over it when a write of the work
// failed. And the way competition screens leave: discarded behind them.
#include "platform/scenes.h"
#include "platform/storage.h"
#include "scenes/sceneNames.h"
#include "scenes/ui/notice.h"

#include <functional>
#include <memory>
#include <string>

namespace kv::ui {

using PassThroughWork = std::function<SceneName(Services&)>;

class PassThrough : public Scene {
public:
  PassThrough(Services& s, PassThroughWork work) : Scene(s), work_(std::move(work)) {}
  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    const int failed = services.storage.failedWrites();
    if (services.scenes.gotoScene(work_(services))) tellIfNotSaved(services, failed);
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

// A screen's button that runs a step over the documents: goes where the step leads, the
// screen left discarded, and tells the player there when one of its writes failed.
inline void leaveAfterStep(Services& s, Scene& self, const std::function<SceneName()>& step) {
  const int failed = s.storage.failedWrites();
  leaveAndDiscard(s, self, step());
  tellIfNotSaved(s, failed);
}

}  // namespace kv::ui
