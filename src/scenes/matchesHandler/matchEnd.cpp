// The match-end overlay over the frozen match. The moment it is built the result is on
// record (the round document of a competition and the progress record), so closing the
// game now loses nothing; its one button leads on and clears the match scenes away.
#include "match/matchResult.h"
#include "platform/audio.h"
#include "platform/scenes.h"
#include "platform/session.h"
#include "platform/storage.h"
#include "scenes/ui/look.h"

namespace kv {
namespace {

constexpr const char* kMatchScenes[] = {"matchesHandler.standardMatch", "matchesHandler.2vs2Match",
                                        "matchesHandler.halflineMatch"};

class MatchEndOverlay : public Scene {
public:
  using Scene::Scene;

  void create() override {
    recordMatchEnd(services.storage, services.session);
    texts_ = describeMatchEnd(services.storage, services.session);
    Node* v = &view();
    ui::coverBelowHeader(v);
    ui::header(v, "Match end");
    newText(v, texts_.headline, ui::kWidth / 2, 720, 120, Align::Center, ui::kWhite);
    newText(v, texts_.scoreLine, ui::kWidth / 2, 900, texts_.scoreSize, Align::Center, ui::kWhite);
    buttons_.add(v, texts_.buttonLabel, ui::kWidth / 2, 1250, ui::kMenuButtonW, ui::kMenuButtonH, [this] { leave(); });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }

  void hide(Phase phase) override {
    // The menu music paused when the match was loaded.
    if (phase == Phase::Did) services.audio.resume(1);
  }

private:
  void leave() {
    buttons_.setListening(false);
    ui::playButtonSound(services);
    std::string next = texts_.nextScene;
    SceneManager& scenes = services.scenes;
    scenes.hideOverlay();  // discarded: the next match end reads everything afresh
    scenes.gotoScene(next);
    for (const char* match : kMatchScenes) scenes.removeScene(match);
  }

  MatchEndTexts texts_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeMatchEnd(Services& s) { return std::make_unique<MatchEndOverlay>(s); }

}  // namespace kv
