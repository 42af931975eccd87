/*
 * Lets the player pick a venue or ball from a strip and keeps it in the session variable given by
 * the setup. The strip is built once with the session's value selected, and its locks are
 * refreshed in each showing before it starts listening. Accept stores the choice and Back discards
 * it; both then lead to the settings hub.
 */
#include "scenes/settings/stripPicker.h"

#include "app/progress.h"
#include "app/settings.h"
#include "platform/session.h"
#include "scenes/ui/look.h"

namespace kv {
namespace {

class StripPicker : public Scene {
public:
  StripPicker(Services& s, StripPickerSetup setup) : Scene(s), setup_(std::move(setup)) {}

  void create() override {
    ui::screenFrame(&view(), setup_.title);
    strip_ = std::make_unique<ui::EntryStrip>(&view(), services, setup_.kind);
    strip_->onLockedTap = [this](SceneName notice) { services.scenes.showOverlay(notice); };
    strip_->selectValue(services.session.get(setup_.variable));
    buttons_.add(&view(), "Accept", ui::kWidth / 2, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                 [this] { accept(); });
  }

  void show(Phase phase) override {
    if (phase == Phase::Will) {
      strip_->refreshLocks(readProgress(services.storage));
    } else {
      strip_->setListening(true);
      buttons_.setListening(true);
    }
  }

  void hide(Phase phase) override {
    if (phase == Phase::Will) strip_->setListening(false);
  }

  // Back leaves as a phone dialog closes: the stored choice stands, and the strip shows it
  // again on the next visit. A notice over the picker takes the key itself.
  bool key(const std::string& name) override {
    if (!ui::isBackKey(name)) return false;
    if (buttons_[0].listening()) {
      ui::playButtonSound(services);
      // A tap may have moved the selection without storing it, so the strip is set back from the
      // session before leaving.
      strip_->selectValue(services.session.get(setup_.variable));
      backToHub();
    }
    return true;
  }

private:
  void accept() {
    ui::playButtonSound(services);
    // A negative index means no entry is selected: the button sounds, but nothing is stored and
    // the picker stays open.
    if (strip_->selected() < 0) return;
    services.session.set(setup_.variable, strip_->selectedValue());
    saveQuickSettings(services.storage, services.session);
    backToHub();
  }

  void backToHub() {
    // The strip and the buttons are switched together by this callback, which leadTo receives to
    // turn the picker's input on or off.
    ui::leadTo(services, scene::settingsHub, [this](bool on) {
      strip_->setListening(on);
      buttons_.setListening(on);
    });
  }

  StripPickerSetup setup_;
  std::unique_ptr<ui::EntryStrip> strip_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeStripPicker(Services& s, StripPickerSetup setup) {
  return std::make_unique<StripPicker>(s, std::move(setup));
}

}  // namespace kv
