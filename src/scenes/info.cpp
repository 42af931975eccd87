// Version and how to reach us.
#include "platform/scenes.h"
#include "scenes/ui/backToMenuScreen.h"
#include "scenes/ui/look.h"
#include "scenes/ui/textBlock.h"

namespace kv {
namespace {

// Where players send bugs and suggestions.
constexpr const char* kSupportEmail = "support@korvalo.app";

// Fixed centres, unlike the help screen's computed layout: a text that grows by several lines
// would need the button moved down by hand.
constexpr float kTextY = 620, kButtonY = 1200;

class Info : public ui::BackToMenuScreen {
public:
  using BackToMenuScreen::BackToMenuScreen;

  void create() override {
    ui::screenFrame(&view(), "Info");
    // The leading std::string makes + join the pieces, as two bare literals cannot be added.
    std::string text = ui::textBlock(
        {std::string("Version: ") + KORVALO_VERSION + " ", "If you find any bugs or have any feature suggestion,",
         std::string("send an email to ") + kSupportEmail + ". If you",
         "like the game, rate it, so more people can enjoy it!"},
        false);
    Node* block = newText(&view(), text, ui::kWidth / 2, kTextY, 40, Align::Center, ui::kWhite);
    // Fitting comes before the plate, so that the plate is made for the block at its final size.
    ui::fitWidth(block, ui::kWidth - 40);
    ui::plateUnder(block, ui::kBlockPlateMarginX, ui::kBlockPlateMarginY);
    addBackToMenu(ui::kWidth / 2, kButtonY, ui::kMenuButtonW, ui::kMenuButtonH);
  }
};

}  // namespace

std::unique_ptr<Scene> makeInfo(Services& s) { return std::make_unique<Info>(s); }

}  // namespace kv
