#pragma once
// A scene without a screen: each time it is shown it does its work and goes on at once to
// the scene the work names.
#include "platform/scenes.h"

#include <functional>
#include <memory>
#include <string>

namespace kv::ui {

using PassThroughWork = std::function<std::string(Services&)>;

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

}  // namespace kv::ui
