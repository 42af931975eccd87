/*
 * Puts up a message with an Accept button and takes it down again. create() lays out panel, text
 * and button; show() lets the button listen on Phase::Did, and a tap or the back key then hides
 * the overlay.
 */
#include "scenes/ui/notice.h"

#include "platform/storage.h"
#include "scenes/sceneNames.h"

namespace kv::ui {

namespace {
constexpr float kPanelWidth = 0.8f * kWidth, kPanelHeight = 0.175f * kHeight;
constexpr float kMessageRise = 90, kAcceptDrop = 90;
}  // namespace

NoticeText progressDamagedText() {
  return {"Progress lost", "The progress record was damaged\nand has been started again.", false};
}

NoticeText notSavedText() { return {"Not saved", "The game could not save.\nFree some space and try again.", false}; }

void tellIfNotSaved(Services& services, int failedBefore) {
  // An overlay already up is left alone, not replaced.
  if (services.storage.failedWrites() > failedBefore && !services.scenes.overlay())
    services.scenes.showOverlay(scene::notSaved);
}

void Notice::create() {
  modalPanel(&view(), text_.title, kPanelWidth, kPanelHeight);
  Node* message = newText(&view(), text_.message, kWidth / 2, kHeight / 2 - kMessageRise, 40, Align::Center, kWhite);
  fitWidth(message, kPanelWidth - 20);
  buttons_.add(&view(), "Accept", kWidth / 2, kHeight / 2 + kAcceptDrop, kListButtonW, kListButtonH, [this] {
    if (!text_.silentAccept) playButtonSound(services);
    // Silenced before hiding, so a second press finds nothing listening.
    buttons_.setListening(false);
    services.scenes.hideOverlay();
  });
}

void Notice::show(Phase phase) {
  if (phase == Phase::Did) buttons_.setListening(true);
}

// press() is false while the button is not listening, so an early back key is not taken.
bool Notice::key(const std::string& name) { return isBackKey(name) && buttons_.press(0); }

}  // namespace kv::ui
