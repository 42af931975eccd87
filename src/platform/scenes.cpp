/*
 * Builds scenes on demand from registered factories and moves them through their show and hide
 * phases. Scenes gone to are owned by kept_ and reused, with current_ pointing at one of them,
 * while the one overlay is owned by overlay_ and built afresh each time. Discarded scenes pass
 * through destroyScene into graveyard_ and live until collectGarbage. setServices must come before
 * the first build, which dereferences services_.
 */
#include "platform/scenes.h"

#include "platform/trace.h"

#include <cstdio>

namespace kv {

Scene::Scene(Services& s) : services(s), view_(std::make_unique<Node>(NodeKind::Group)) {}
Scene::~Scene() = default;

SceneManager::~SceneManager() {
  overlay_.reset();
  kept_.clear();
  graveyard_.clear();
}

void SceneManager::add(const std::string& name, SceneFactory factory) { factories_[name] = std::move(factory); }

// Returns null only after recording failure_ when the name is unknown; create runs once the name
// is set, so it can read it.
std::unique_ptr<Scene> SceneManager::build(const std::string& name) {
  auto it = factories_.find(name);
  if (it == factories_.end()) {
    failure_ = "no scene named \"" + name + "\"";
    std::fprintf(stderr, "korvalo: %s\n", failure_.c_str());
    if (trace().enabled()) trace().write({{"event", "error"}, {"message", failure_}});
    return nullptr;
  }
  std::unique_ptr<Scene> scene = it->second(*services_);
  scene->name_ = name;
  scene->create();
  return scene;
}

bool SceneManager::gotoScene(const std::string& name) {
  if (!has(name)) {
    build(name);  // reports the failure
    return false;
  }
  if (overlay_) hideOverlay();
  if (first_.empty()) first_ = name;
  Scene* next = nullptr;
  auto it = kept_.find(name);
  if (it != kept_.end()) {
    next = it->second.get();
  } else {
    auto built = build(name);
    next = built.get();
    kept_[name] = std::move(built);
  }
  Scene* previous = current_;
  // Going to the scene already showing skips its hide calls, but both show phases run again.
  if (previous == next) previous = nullptr;
  if (previous) previous->hide(Phase::Will);
  // Set before show, so a scene asking for current() in either show phase finds itself.
  current_ = next;
  next->view().visible = true;
  next->show(Phase::Will);
  if (previous) {
    previous->view().visible = false;
    previous->hide(Phase::Did);
  }
  if (trace().enabled()) trace().write({{"event", "scene"}, {"name", name}});
  inputChanged();
  next->show(Phase::Did);
  return true;
}

bool SceneManager::showOverlay(const std::string& name, bool modal) {
  if (!has(name)) {
    build(name);
    return false;
  }
  if (overlay_) hideOverlay();
  overlay_ = build(name);
  overlayParent_ = current_;
  overlayModal_ = modal;
  overlay_->show(Phase::Will);
  if (trace().enabled()) trace().write({{"event", "overlay"}, {"op", "show"}, {"name", name}});
  if (modal) inputChanged();
  overlay_->show(Phase::Did);
  return true;
}

void SceneManager::hideOverlay() {
  if (!overlay_) return;
  // Emptying overlay_ first makes a nested hideOverlay return at once, and lets inputRoot give the
  // scene beneath when inputChanged is called.
  std::unique_ptr<Scene> leaving = std::move(overlay_);
  Scene* parent = overlayParent_;
  overlayParent_ = nullptr;
  if (overlayModal_) inputChanged();  // the scene beneath takes input again
  // Put back while it hides, so handlers that look at the overlay still find it.
  Scene* raw = leaving.get();
  raw->hide(Phase::Will);
  if (parent) parent->overlayHiding(raw->name());
  raw->view().visible = false;
  if (trace().enabled()) trace().write({{"event", "overlay"}, {"op", "hide"}, {"name", raw->name()}});
  raw->hide(Phase::Did);
  destroyScene(std::move(leaving));
}

void SceneManager::removeScene(const std::string& name) {
  auto it = kept_.find(name);
  if (it == kept_.end()) return;
  std::unique_ptr<Scene> scene = std::move(it->second);
  kept_.erase(it);
  // Both raw pointers are cleared because kept_ no longer holds the scene they may point to.
  if (current_ == scene.get()) current_ = nullptr;
  if (overlayParent_ == scene.get()) overlayParent_ = nullptr;
  if (trace().enabled()) trace().write({{"event", "remove"}, {"name", name}});
  destroyScene(std::move(scene));
}

void SceneManager::destroyScene(std::unique_ptr<Scene> scene) {
  scene->destroy();
  scene->view().visible = false;
  // Deletion is deferred because the call may come from one of this scene's own methods, which
  // still has to return.
  graveyard_.push_back(std::move(scene));
}

std::span<Node* const> SceneManager::layers() {
  std::size_t count = 0;
  if (current_) layers_[count++] = &current_->view();
  if (overlay_) layers_[count++] = &overlay_->view();
  return {layers_.data(), count};
}

Node* SceneManager::inputRoot() {
  // A non-modal overlay leaves this root with the current scene, though key() still goes to the
  // overlay.
  if (overlay_ && overlayModal_) return &overlay_->view();
  return current_ ? &current_->view() : nullptr;
}

void SceneManager::sync() {
  if (current_) current_->sync();
  if (overlay_) overlay_->sync();
}

bool SceneManager::key(const std::string& name) {
  // A key the overlay declines is not offered to the scene beneath.
  if (overlay_) return overlay_->key(name);
  return current_ && current_->key(name);
}

void SceneManager::putAway() {
  // Comparing addresses is sound: an overlay hidden meanwhile stays allocated in graveyard_, so a
  // new one cannot reuse its address before collectGarbage.
  Scene* above = overlay_.get();
  if (current_) current_->putAway();
  // An overlay the scene put up just now (the pause overlay) is what it shows; not told again.
  if (above && above == overlay_.get()) above->putAway();
}

}  // namespace kv
