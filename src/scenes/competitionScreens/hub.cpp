/*
 * Shows three buttons, two of which lead straight to fixed scenes while the middle one depends on
 * whether a competition is running. That answer is read from storage in the Will phase of show()
 * and kept in running_, and the middle button looks at it when pressed, not when built.
 * Registration adds two scenes, the hub and its overlay, both fed from one HubSetup.
 */
#include "scenes/competitionScreens/hub.h"

#include "scenes/ui/look.h"
#include "scenes/ui/notice.h"

#include <memory>

namespace kv {
namespace {

constexpr float kButtonAlpha = 0.9f;
// Measured from centre to centre, so 108 units stay free between two buttons.
constexpr float kSpacing = ui::kMenuButtonH + 108;
// The position of "Back" in the order create() adds the buttons; reordering them there means
// changing this too.
constexpr size_t kBackButton = 2;

class CompetitionHub : public Scene {
public:
  CompetitionHub(Services& s, const HubSetup& setup) : Scene(s), setup_(setup) {}

  void create() override {
    ui::screenFrame(&view(), setup_.title);
    const float middle = ui::kHeaderHeight + (ui::kHeight - ui::kHeaderHeight) / 2;
    add("New", middle - kSpacing, [this] { leave(setup_.newScene); });
    add(setup_.continueLabel, middle, [this] {
      if (running_) return leave(setup_.continueScene);
      ui::playButtonSound(services);
      // The hub's buttons stay live beneath the overlay's answer.
      services.scenes.showOverlay(setup_.notFoundScene);
    });
    add("Back", middle + kSpacing, [this] { leave(scene::playMenu); });
  }

  void show(Phase phase) override {
    if (phase == Phase::Will) {
      // A setup without a running function counts as nothing running.
      running_ = setup_.running && setup_.running(services.storage);
      return;
    }
    buttons_.setListening(true);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(kBackButton); }

private:
  void add(const std::string& label, float y, std::function<void()> press) {
    Button& b = buttons_.add(&view(), label, ui::kWidth / 2, y, ui::kMenuButtonW, ui::kMenuButtonH, std::move(press));
    b.shape()->alpha = kButtonAlpha;
  }

  void leave(SceneName scene) {
    ui::playButtonSound(services);
    ui::leadTo(services, scene, [this](bool on) { buttons_.setListening(on); });
  }

  // Only a reference, as in the factory that makes the hub, so the setup must outlive both.
  const HubSetup& setup_;
  bool running_ = false;
  ui::ButtonSet buttons_;
};

}  // namespace

void addCompetitionHub(SceneManager& scenes, const HubSetup& setup) {
  scenes.add(setup.scene,
             [&setup](Services& s) -> std::unique_ptr<Scene> { return std::make_unique<CompetitionHub>(s, setup); });
  ui::NoticeText text{setup.notFoundTitle, setup.notFoundMessage, false};
  scenes.add(setup.notFoundScene,
             [text](Services& s) -> std::unique_ptr<Scene> { return std::make_unique<ui::Notice>(s, text); });
}

}  // namespace kv
