/*
 * Lays out one button per entry in a centred column, each leading to its entry's scene. Leaving
 * silences the buttons, and show turns them on again at Phase::Did, so a screen that is kept works
 * on its next visit.
 */
#include "scenes/ui/menuScreen.h"

namespace kv::ui {

MenuScreen::MenuScreen(Services& s, std::string title, std::vector<MenuEntry> entries, int backEntry, float spacing)
    : Scene(s), title_(std::move(title)), entries_(std::move(entries)), backEntry_(backEntry), spacing_(spacing) {}

void MenuScreen::create() {
  screenFrame(&view(), title_);
  // The column is centred in the area below the header.
  float middle = kHeaderHeight + (kHeight - kHeaderHeight) / 2;
  // With three entries at the default spacing of 300 the middle is 1020, so the buttons stand at
  // 720, 1020 and 1320.
  float first = middle - spacing_ * (static_cast<float>(entries_.size()) - 1) / 2;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const SceneName scene = entries_[i].scene;
    buttons_.add(&view(), entries_[i].label, kWidth / 2, first + spacing_ * static_cast<float>(i), kMenuButtonW,
                 kMenuButtonH, [this, scene] {
                   playButtonSound(services);
                   leadTo(services, scene, [this](bool on) { buttons_.setListening(on); });
                 });
  }
}

void MenuScreen::show(Phase phase) {
  if (phase == Phase::Did) buttons_.setListening(true);
}

bool MenuScreen::key(const std::string& name) {
  // The -1 must be caught before the cast, which would turn it into a huge index.
  if (!isBackKey(name) || backEntry_ < 0) return false;
  return buttons_.press(static_cast<size_t>(backEntry_));
}

}  // namespace kv::ui
