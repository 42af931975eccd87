/*
 * Shows a modal panel of options for one session variable, whose title, options and height come
 * from the setup. Opening it marks the session's current value, and input starts only once the
 * overlay has been shown. Accept puts the chosen option into the session, saves the quick settings
 * and closes; Back goes straight to closing.
 */
#include "scenes/settings/radioPicker.h"

#include "app/settings.h"
#include "platform/session.h"
#include "scenes/ui/look.h"
#include "scenes/ui/radioColumn.h"

namespace kv {
namespace {

constexpr float kPanelWidth = 0.55f;
constexpr float kAcceptDrop = 175;  // from the last option to "Accept"

class RadioPicker : public Scene {
public:
  RadioPicker(Services& s, RadioPickerSetup setup) : Scene(s), setup_(std::move(setup)) {}

  void create() override {
    float panelH = setup_.panelHeight * ui::kHeight;
    ui::modalPanel(&view(), setup_.title, kPanelWidth * ui::kWidth, panelH);
    // Options and "Accept" stand together in the middle of the panel.
    float span = ui::RadioColumn::span(setup_.options.size()) + kAcceptDrop;
    float first = (ui::kHeight - span) / 2;
    // first + span below is where "Accept" stands, so the column and the button are centred as one
    // block.
    column_ = std::make_unique<ui::RadioColumn>(&view(), services, setup_.options, ui::kWidth / 2, first);
    column_->choose(services.session.get(setup_.variable));
    buttons_.add(&view(), "Accept", ui::kWidth / 2, first + span, ui::kListButtonW, ui::kListButtonH,
                 [this] { accept(); });
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    column_->setListening(true);
    buttons_.setListening(true);
  }

  // Back closes the picker as a phone dialog closes: nothing is chosen, nothing stored.
  bool key(const std::string& name) override {
    if (!ui::isBackKey(name)) return false;
    // A back key that arrives while the buttons are off, before the panel is shown or after
    // close(), is still consumed but does nothing.
    if (buttons_[0].listening()) {
      ui::playButtonSound(services);
      close();
    }
    return true;
  }

private:
  void accept() {
    ui::playButtonSound(services);
    // The session must be set first, since the save takes its values from the session.
    services.session.set(setup_.variable, column_->chosen());
    saveQuickSettings(services.storage, services.session);
    close();
  }

  void close() {
    buttons_.setListening(false);
    column_->setListening(false);
    services.scenes.hideOverlay();
  }

  RadioPickerSetup setup_;
  std::unique_ptr<ui::RadioColumn> column_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeRadioPicker(Services& s, RadioPickerSetup setup) {
  return std::make_unique<RadioPicker>(s, std::move(setup));
}

}  // namespace kv
