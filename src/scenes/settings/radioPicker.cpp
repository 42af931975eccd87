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
  RadioPicker(Services& s, RadioPickerSpec spec) : Scene(s), spec_(std::move(spec)) {}

  void create() override {
    float panelH = spec_.panelHeight * ui::kHeight;
    ui::modalPanel(&view(), spec_.title, kPanelWidth * ui::kWidth, panelH);
    // Options and "Accept" stand together in the middle of the panel.
    float span = ui::RadioColumn::span(spec_.options.size()) + kAcceptDrop;
    float first = (ui::kHeight - span) / 2;
    column_ = std::make_unique<ui::RadioColumn>(&view(), services, spec_.options, ui::kWidth / 2, first);
    column_->choose(services.session.text(spec_.variable));
    buttons_.add(&view(), "Accept", ui::kWidth / 2, first + span, ui::kListButtonW, ui::kListButtonH, [this] { accept(); });
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    column_->setListening(true);
    buttons_.setListening(true);
  }

private:
  void accept() {
    ui::playButtonSound(services);
    services.session.set(spec_.variable, column_->chosen());
    saveQuickSettings(services.storage, services.session);
    buttons_.setListening(false);
    column_->setListening(false);
    services.scenes.hideOverlay();
  }

  RadioPickerSpec spec_;
  std::unique_ptr<ui::RadioColumn> column_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeRadioPicker(Services& s, RadioPickerSpec spec) {
  return std::make_unique<RadioPicker>(s, std::move(spec));
}

}  // namespace kv
