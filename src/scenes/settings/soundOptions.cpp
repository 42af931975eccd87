// The sound options: three volume sliders, applied to their channels and stored on "Accept".
#include "app/settings.h"
#include "platform/audio.h"
#include "platform/scenes.h"
#include "scenes/ui/look.h"

#include <array>

namespace kv {
namespace {

constexpr float kPanelWidth = 0.75f * ui::kWidth, kPanelHeight = 0.45f * ui::kHeight;
constexpr const char* kSliderSheet = "Images/sliderSheet.png";
constexpr float kSliderLength = 676;
constexpr float kValueGap = 12;
// The panel is centred on the screen's height, and the rows and "Accept" are measured from its
// edges, so they move with it if its height changes.
constexpr float kPanelTop = (ui::kHeight - kPanelHeight) / 2;
constexpr float kFirstLabelY = kPanelTop + 80;
// From one label to the next. The labels stand 80, 300 and 520 below the panel's top, and each
// slider 70 below its label, at 150, 370 and 590.
constexpr float kRowSpacing = 220;
constexpr float kLabelToSlider = 70;
constexpr float kAcceptY = kPanelTop + kPanelHeight - 100;

struct VolumeRow {
  const char* label;
  // A pointer to member lets one table serve both ways: create() reads the stored volume through
  // it and accept() writes the slider's value back to the same field.
  int Volumes::*member;
};

constexpr std::array<VolumeRow, 3> kRows = {{
    {"Match volume", &Volumes::match},
    {"Background volume", &Volumes::background},
    {"Switches volume", &Volumes::buttons},
}};

std::string percent(int value) { return std::to_string(value) + "%"; }

class SoundOptions : public Scene {
public:
  using Scene::Scene;

  // Built afresh on every showing, so it always starts from the stored volumes.
  void create() override {
    ui::modalPanel(&view(), "Sound", kPanelWidth, kPanelHeight);
    Volumes stored = loadVolumes(services.storage);
    // Bar and widest value together are centred on the panel.
    Node* widest = newText(&view(), percent(kMaxVolume), 0, 0, 40, Align::Left, ui::kWhite);
    // The text is made only to be measured, then removed. Using the widest value keeps the sliders
    // in place while the shown numbers grow and shrink.
    float rowWidth = kSliderLength + kValueGap + widest->width;
    widest->removeSelf();
    float sliderLeft = (ui::kWidth - rowWidth) / 2;
    for (size_t i = 0; i < kRows.size(); ++i) {
      float labelY = kFirstLabelY + kRowSpacing * static_cast<float>(i);
      float sliderY = labelY + kLabelToSlider;
      newText(&view(), kRows[i].label, ui::kWidth / 2, labelY, 40, Align::Center, ui::kWhite);
      int value = stored.*kRows[i].member;
      // The value stands to the right of its slider with its left edge fixed, level with the bar.
      Node* shown = newText(&view(), percent(value), sliderLeft + kSliderLength + kValueGap, sliderY, 40, Align::Left,
                            ui::kWhite);
      sliders_[i] =
          std::make_unique<Slider>(&view(), services.input, kSliderSheet, sliderLeft, sliderY, kSliderLength, value);
      // Moving a slider changes only the number beside it. The channels keep their volumes until
      // "Accept", which is why Back has nothing to undo. The handler holds the text node by
      // pointer, so the node must live as long as the slider can report changes.
      sliders_[i]->onChange = [shown](int v) { shown->setText(percent(v)); };
    }
    buttons_.add(&view(), "Accept", ui::kWidth / 2, kAcceptY, ui::kListButtonW, ui::kListButtonH, [this] { accept(); });
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    for (auto& s : sliders_) s->setListening(true);
    buttons_.setListening(true);
  }

  // Back closes the options as a phone dialog closes: the volumes stay as they were.
  bool key(const std::string& name) override {
    if (!ui::isBackKey(name)) return false;
    // The sliders are switched together with "Accept", so its state stands for all of them. Back
    // is consumed even when they aren't listening.
    if (buttons_[0].listening()) {
      ui::playButtonSound(services);
      stopListening();
      services.scenes.hideOverlay();
    }
    return true;
  }

private:
  void stopListening() {
    buttons_.setListening(false);
    for (auto& s : sliders_) s->setListening(false);
  }

  void accept() {
    ui::playButtonSound(services);  // still at the volume in force
    Volumes volumes;
    // Every field named in kRows is filled from its slider, moved or not, so the whole set is
    // applied and saved.
    for (size_t i = 0; i < kRows.size(); ++i) volumes.*kRows[i].member = sliders_[i]->value();
    applyVolumes(services.audio, volumes);
    saveVolumes(services.storage, volumes);
    // Sliders and button stop before the overlay hides, so no further touch changes or accepts
    // anything.
    stopListening();
    services.scenes.hideOverlay();
  }

  // Same order as kRows: the index of a row is also that of its slider.
  std::array<std::unique_ptr<Slider>, kRows.size()> sliders_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeSoundOptions(Services& s) { return std::make_unique<SoundOptions>(s); }

}  // namespace kv
