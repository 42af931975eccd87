#include "scenes/ui/look.h"

#include "platform/audio.h"

namespace kv::ui {

Node* header(Node* view, const std::string& title) {
  newRect(view, kWidth / 2, kHeaderHeight / 2, kWidth, kHeaderHeight, kHeaderBlue);
  return newText(view, title, kWidth / 2, kHeaderHeight / 2, 40, Align::Center, kWhite);
}

void background(Node* view, float tint) {
  float h = kHeight - kHeaderHeight;
  newImage(view, "Images/background.jpg", kWidth / 2, kHeaderHeight + h / 2, kWidth, h);
  newRect(view, kWidth / 2, kHeaderHeight + h / 2, kWidth, h, {0.05f, 0.35f, 0.1f, tint});
}

Node* screenFrame(Node* view, const std::string& title, float tint) {
  background(view, tint);
  return header(view, title);
}

Node* modalPanel(Node* view, const std::string& title, float panelW, float panelH) {
  header(view, title);
  float h = kHeight - kHeaderHeight;
  Node* cover = newRect(view, kWidth / 2, kHeaderHeight + h / 2, kWidth, h, {0, 0, 0, 0.5f});
  // The cover swallows every touch that misses the panel's controls.
  cover->onTouch = [](const TouchEvent&) { return true; };
  return newRoundedRect(view, kWidth / 2, kHeight / 2, panelW, panelH, 50, kPanelGreen);
}

void playButtonSound(Services& s) { s.audio.play(kButtonSound); }
void playSelectionSound(Services& s) { s.audio.play(kSelectionSound); }

Button& ButtonSet::add(Node* parent, const std::string& label, float x, float y, float w, float h,
                       std::function<void()> onPress) {
  buttons_.push_back(std::make_unique<Button>(parent, label, x, y, w, h, std::move(onPress)));
  return *buttons_.back();
}

void ButtonSet::setListening(bool listening) {
  for (auto& b : buttons_) b->setListening(listening);
}

}  // namespace kv::ui
