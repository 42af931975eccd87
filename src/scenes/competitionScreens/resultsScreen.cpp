/*
 * Builds its list from storage while the scene is created, using a setup it shares and never
 * changes. The list and the button take input from the end of showing until hiding begins or the
 * button is pressed; the button then leaves for the setup's next scene and discards this one.
 */
#include "scenes/competitionScreens/resultsScreen.h"

#include "scenes/competitionScreens/passThrough.h"
#include "scenes/ui/look.h"

#include <memory>

namespace kv::ui {
namespace {

class ResultsScreen : public Scene {
public:
  ResultsScreen(Services& s, std::shared_ptr<const ResultsScreenSetup> setup) : Scene(s), setup_(std::move(setup)) {}

  void create() override {
    screenFrame(&view(), "Matches result");
    list_ = std::make_unique<ResultsList>(&view(), services, setup_->blocks(services.storage), setup_->look);
    buttons_.add(&view(), "Continue", kWidth / 2, kBottomButtonY, kListButtonW, kListButtonH, [this] {
      playButtonSound(services);
      setListening(false);
      leaveAndDiscard(services, *this, setup_->next);
    });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) setListening(true);
  }
  void hide(Phase phase) override {
    if (phase == Phase::Will) setListening(false);
  }
  // The back key presses button 0, Continue, and so leaves by the same path as a tap.
  bool key(const std::string& name) override { return isBackKey(name) && buttons_.press(0); }

private:
  void setListening(bool on) {
    buttons_.setListening(on);
    list_->setListening(on);
  }

  std::shared_ptr<const ResultsScreenSetup> setup_;
  std::unique_ptr<ResultsList> list_;
  ButtonSet buttons_;
};

}  // namespace

SceneFactory resultsScreen(ResultsScreenSetup setup) { return sceneWithSetup<ResultsScreen>(std::move(setup)); }

}  // namespace kv::ui
