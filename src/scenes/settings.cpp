// The settings hub: one button per setting, and the lock over the team quality editor.
#include "app/catalogue.h"
#include "app/progress.h"
#include "platform/scenes.h"
#include "scenes/ui/look.h"
#include "scenes/unlockable/lockedNotices.h"

#include <array>
#include <memory>

namespace kv {
namespace {

constexpr float kButtonW = 540, kButtonH = 160, kSpacing = 250;

// How a press on a hub button is carried out: Overlay shows the target above the hub, Scene leaves
// the hub for it, and QualityEditor is decided at press time by the lock.
enum class Opens { Overlay, Scene, QualityEditor };

struct HubButton {
  const char* label;
  Opens opens;
  SceneName target;
};

constexpr std::array<HubButton, 7> kHubButtons = {{
    {"Choose mode", Opens::Overlay, scene::settings::chooseMode},
    {"Choose Venue", Opens::Scene, scene::settings::chooseVenue},
    {"Choose Ball", Opens::Scene, scene::settings::chooseBall},
    {"Win Condition", Opens::Overlay, scene::settings::winCondition},
    {"Sound", Opens::Overlay, scene::settings::soundOptions},
    {"Set teams quality", Opens::QualityEditor, scene::settings::setTeamsQuality},
    {"Back to menu", Opens::Scene, scene::mainMenu},
}};
// The back key presses this index (6 of the seven entries), so "Back to menu" must stay last in
// the table and the buttons must be added in table order.
constexpr size_t kBackButton = kHubButtons.size() - 1;

class SettingsHub : public Scene {
public:
  using Scene::Scene;

  void create() override {
    ui::screenFrame(&view(), "Settings");
    float middle = ui::kHeaderHeight + (ui::kHeight - ui::kHeaderHeight) / 2;
    // Centres the column on the space below the header: seven buttons have six gaps of 250, 1500
    // in all, so the first stands 750 above the middle.
    float first = middle - kSpacing * (kHubButtons.size() - 1) / 2.0f;
    for (size_t i = 0; i < kHubButtons.size(); ++i) {
      const HubButton& b = kHubButtons[i];
      float y = first + kSpacing * static_cast<float>(i);
      // The callback may keep a reference to b because it refers to the constant table, which
      // outlives the scene.
      Button& button = buttons_.add(&view(), b.label, ui::kWidth / 2, y, kButtonW, kButtonH, [this, &b] { press(b); });
      // show() uses lock_ without a null check, so the table must keep a QualityEditor entry.
      if (b.opens == Opens::QualityEditor) lock_ = std::make_unique<ui::LockLook>(&view(), button);
    }
  }

  void show(Phase phase) override {
    if (phase == Phase::Will) {
      // Progress is read again at each showing, so the lock's look and the test in press() follow
      // the same fresh answer.
      editorAvailable_ = qualityEditorAvailable(readProgress(services.storage));
      lock_->setLocked(!editorAvailable_);
    } else {
      buttons_.setListening(true);
    }
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(kBackButton); }

private:
  void press(const HubButton& b) {
    ui::playButtonSound(services);
    auto listen = [this](bool on) { buttons_.setListening(on); };
    switch (b.opens) {
      case Opens::Overlay:
        // The overlay is modal, so the hub's buttons may go on listening beneath it.
        services.scenes.showOverlay(b.target);
        break;
      case Opens::Scene: ui::leadTo(services, b.target, listen); break;
      case Opens::QualityEditor:
        if (editorAvailable_)
          ui::leadTo(services, b.target, listen);
        else
          services.scenes.showOverlay(*lockedNoticeOf(kQualityEditorRule));
        break;
    }
  }

  std::unique_ptr<ui::LockLook> lock_;
  bool editorAvailable_ = false;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeSettings(Services& s) { return std::make_unique<SettingsHub>(s); }

}  // namespace kv
