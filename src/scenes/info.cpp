// Version and how to reach us.
#include "platform/scenes.h"
#include "scenes/ui/look.h"
#include "scenes/ui/textBlock.h"

namespace kv {
namespace {

// Where players send bugs and suggestions.
constexpr const char* kSupportEmail = "support@korvalo.app";

constexpr float kTextY = 620, kButtonY = 1200;

class Info : public Scene {
public:
  using Scene::Scene;

  void create() override {
    ui::screenFrame(&view(), "Info");
    std::string text = ui::textBlock({std::string("Version: ") + KORVALO_VERSION + " ",
                                      "If you find any bugs or have any feature suggestion,",
                                      std::string("send an email to ") + kSupportEmail + ". If you",
                                      "like the game, rate it, so more people can enjoy it!"},
                                     false);
    Node* block = newText(&view(), text, ui::kWidth / 2, kTextY, 40, Align::Center, ui::kWhite);
    ui::fitWidth(block, ui::kWidth - 40);
    buttons_.add(&view(), "Back to menu", ui::kWidth / 2, kButtonY, ui::kMenuButtonW, ui::kMenuButtonH, [this] {
      ui::playButtonSound(services);
      ui::leadTo(services, "mainMenu", [this](bool on) { buttons_.setListening(on); });
    });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

private:
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeInfo(Services& s) { return std::make_unique<Info>(s); }

}  // namespace kv
