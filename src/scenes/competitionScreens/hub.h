#pragma once
// A competition's hub: "New" (the wizard's first step), "Continue ..." (the continuation,
// or the "not found" overlay when no competition was running the moment the hub was
// shown) and "Back" (the play menu). The tournament and the league differ in a HubSetup.
#include "platform/scenes.h"
#include "platform/storage.h"
#include "scenes/sceneNames.h"

#include <functional>
#include <string>

namespace kv {

struct HubSetup {
  SceneName scene;              // the hub itself
  std::string title;            // "Tournament"
  std::string continueLabel;    // "Continue tournament"
  SceneName newScene;           // the wizard's first step
  SceneName continueScene;      // the continuation
  SceneName notFoundScene;      // the overlay shown when nothing runs
  std::string notFoundTitle;    // "Tournament not found"
  std::string notFoundMessage;  // "There is currently no tournament"
  // Read each time the hub is shown; the answer stands until it is shown again. It may
  // also settle what an interrupted run left half done (it runs before the answer).
  std::function<bool(const Storage&)> running;
};

// Registers the hub and its "not found" overlay; the setup is kept by reference (a constant).
void addCompetitionHub(SceneManager& scenes, const HubSetup& setup);

}  // namespace kv
