/*
 * Builds the screen from the stored outcome: a full picture with its sound if the table has one
 * for it, otherwise a plain frame with text. Nothing is counted while building; the "Continue"
 * press runs the set-up's confirm step, which also names the next scene, and the screen is then
 * discarded. Buttons take presses only from the Did phase of show() until that press.
 */
#include "scenes/competitionScreens/endScreen.h"

#include "platform/audio.h"
#include "scenes/competitionScreens/passThrough.h"
#include "scenes/ui/look.h"

#include <memory>

namespace kv::ui {
namespace {

constexpr float kButtonAlpha = 0.9f;
constexpr int kPlaceTextSize = 80;

class EndScreen : public Scene {
public:
  EndScreen(Services& s, std::shared_ptr<const EndScreenSetup> setup) : Scene(s), setup_(std::move(setup)) {}

  void create() override {
    const std::optional<EndOutcome> end = setup_->read(services.storage);
    // Null both when no outcome is stored and when the outcome has no picture; the else branch
    // below tells the two apart through end.
    const EndPicture* picture = end ? pictureOf(end->outcome) : nullptr;
    Node* v = &view();
    if (picture) {
      const float below = kHeight - kHeaderHeight;
      newImage(v, picture->image, kWidth / 2, kHeaderHeight + below / 2, kWidth, below);
      header(v, end->header);
      if (picture->sound) services.audio.play(picture->sound);
    } else {
      screenFrame(v, end ? end->header : setup_->title);
      if (end) newText(v, "You got " + end->header, kWidth / 2, kHeight / 2, kPlaceTextSize, Align::Center, kWhite);
    }
    Button& next = buttons_.add(v, "Continue", kWidth / 2, setup_->continueY, kMenuButtonW, kMenuButtonH, [this] {
      playButtonSound(services);
      // Switched off before the step runs, so a second press cannot count the outcome twice.
      buttons_.setListening(false);
      // The count is written only now; the screen is built from the documents again at its
      // next showing.
      leaveAfterStep(services, *this, [this] { return setup_->confirm(services.storage); });
    });
    next.shape()->alpha = kButtonAlpha;
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }

  // The button sound stays loaded: every screen plays it, and releasing it here would cut
  // the "Continue" that discards this screen.
  void destroy() override {
    // Releases the sounds of the whole table, not just the one create() played.
    for (const EndPicture& picture : setup_->pictures)
      if (picture.sound) services.audio.release(picture.sound);
  }

  // Button 0 is "Continue", so the back key also counts the outcome and leads on.
  bool key(const std::string& name) override { return isBackKey(name) && buttons_.press(0); }

private:
  const EndPicture* pictureOf(std::string_view outcome) const {
    for (const EndPicture& picture : setup_->pictures)
      if (picture.outcome == outcome) return &picture;
    return nullptr;
  }

  std::shared_ptr<const EndScreenSetup> setup_;
  ButtonSet buttons_;
};

}  // namespace

SceneFactory endScreen(EndScreenSetup setup) { return sceneWithSetup<EndScreen>(std::move(setup)); }

}  // namespace kv::ui
