#pragma once
// Scenes and the manager that owns them. A scene goes through create, show (will, did),
// hide (will, did) and destroy. Going to a scene replaces the current one; an overlay lies
// over it and, when modal, takes every touch; the scene beneath is told when its overlay
// starts to hide. A kept scene stays built; a removed one is built afresh, including its
// set-up in the constructor, the next time it is entered.
#include "platform/display.h"
#include "platform/services.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kv {

enum class Phase { Will, Did };

class Scene {
public:
  explicit Scene(Services& services);
  virtual ~Scene();

  // Once, after construction: build the view.
  virtual void create() {}
  // Before the scene appears (will) and once it is on screen (did): attach listeners in did.
  virtual void show(Phase) {}
  // Before it goes (will) and once it has gone (did).
  virtual void hide(Phase) {}
  // Once, before the scene is deleted.
  virtual void destroy() {}
  // An overlay over this scene begins to hide.
  virtual void overlayHiding(const std::string& /*overlay*/) {}
  // A key such as "escape" or "back"; true when handled.
  virtual bool key(const std::string& /*name*/) { return false; }
  // The game is being put away (its window minimised or hidden, the app sent to the
  // background, the page hidden): a running match pauses here as Escape would pause it.
  virtual void putAway() {}
  // The browser build: a file the player chose in the page's file picker lies at this path.
  virtual void fileOpened(const std::string& /*path*/) {}
  // Before every physics step the world takes (none in a frame that shows no new step,
  // several after a late one), to the scene being shown: a match ticks here, so it sees
  // each step once. Nothing may change scenes from here.
  virtual void beforeStep() {}
  // Once a frame, after the physics steps: bring the view up to date with what it shows.
  virtual void sync() {}
  // Scripts only: a match ends at once with this score through its usual match end; false
  // for a scene that is not a running match.
  virtual bool endMatchNow(int /*homeGoals*/, int /*awayGoals*/, bool /*goldenGoal*/) { return false; }
  // Something plays by itself that the player watches without touching (a replay): the
  // screen is kept on meanwhile. A running match keeps it on without saying so.
  virtual bool playing() const { return false; }
  // A match beneath its match-end overlay: the result is on record now (the count first),
  // so the match is kept as a replay after it. Nothing for any other scene.
  virtual void resultRecorded() {}
  // Lines for the headless driver's "print bodies" (matches only).
  virtual std::vector<std::string> describeBodies() const { return {}; }

  Node& view() { return *view_; }
  const std::string& name() const { return name_; }

protected:
  Services& services;

private:
  friend class SceneManager;
  std::unique_ptr<Node> view_;
  std::string name_;
};

using SceneFactory = std::function<std::unique_ptr<Scene>(Services&)>;

// A factory for a scene built from a set-up: the set-up is shared by every scene the
// factory makes, not copied into each.
template <typename SceneType, typename Setup>
SceneFactory sceneWithSetup(Setup setup) {
  return [shared = std::make_shared<const Setup>(std::move(setup))](Services& s) -> std::unique_ptr<Scene> {
    return std::make_unique<SceneType>(s, shared);
  };
}

class SceneManager {
public:
  SceneManager() = default;
  ~SceneManager();
  // The services handed to every scene built from now on.
  void setServices(Services& services) { services_ = &services; }
  // Called whenever the tree that receives input changes: a scene gone to, a modal overlay
  // shown or hidden (the input holds its taps for a moment then).
  void setInputChanged(std::function<void()> changed) { inputChanged_ = std::move(changed); }

  void add(const std::string& name, SceneFactory factory);
  bool has(const std::string& name) const { return factories_.count(name) != 0; }
  // Every registered name, in order.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& [name, factory] : factories_) all.push_back(name);
    return all;
  }

  // Replaces the current scene (hiding any overlay first). False, and a loud report, for
  // a name nobody registered.
  bool gotoScene(const std::string& name);
  bool showOverlay(const std::string& name, bool modal = true);
  // Hides and discards the overlay.
  void hideOverlay();
  // Destroys a kept scene so the next entry builds it anew. Safe to call from the scene itself.
  void removeScene(const std::string& name);

  Scene* current() const { return current_; }
  Scene* overlay() const { return overlay_.get(); }
  std::string currentName() const { return current_ ? current_->name() : ""; }
  std::string overlayName() const { return overlay_ ? overlay_->name() : ""; }
  // The first scene gone to: the game's home screen.
  const std::string& firstSceneName() const { return first_; }
  bool isBuilt(const std::string& name) const { return kept_.count(name) != 0; }

  // The picture from bottom to top (the scene, then its overlay) and the tree that
  // receives input. The span stays valid until the next call; building it allocates nothing.
  std::span<Node* const> layers();
  Node* inputRoot();
  // Sends a key to the overlay, else the current scene.
  bool key(const std::string& name);
  // Tells the current scene, then the overlay that was over it, that the game is put away.
  void putAway();
  // Tells the current scene of a file the player opened.
  void fileOpened(const std::string& path) {
    if (current_) current_->fileOpened(path);
  }

  // Tells the current scene a physics step is about to be taken.
  void beforeStep() {
    if (current_) current_->beforeStep();
  }
  // Lets the current scene and its overlay catch up with the frame's physics.
  void sync();
  // Deletes scenes removed during this frame; the frame loop calls it at a safe point.
  void collectGarbage() { graveyard_.clear(); }
  // Set when a scene change failed; the headless driver reports it and fails the run.
  const std::string& failure() const { return failure_; }

private:
  std::unique_ptr<Scene> build(const std::string& name);
  void destroyScene(std::unique_ptr<Scene> scene);

  void inputChanged() {
    if (inputChanged_) inputChanged_();
  }

  Services* services_ = nullptr;
  std::function<void()> inputChanged_;
  std::map<std::string, SceneFactory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> kept_;
  Scene* current_ = nullptr;
  std::unique_ptr<Scene> overlay_;
  Scene* overlayParent_ = nullptr;
  bool overlayModal_ = true;
  std::vector<std::unique_ptr<Scene>> graveyard_;
  std::string failure_;
  std::string first_;
  std::array<Node*, 2> layers_{};
};

}  // namespace kv
