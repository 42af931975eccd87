// How to play: two text blocks around a row of players showing the boost stroke colours.
#include "platform/scenes.h"
#include "scenes/ui/backToMenuScreen.h"
#include "scenes/ui/look.h"
#include "scenes/ui/textBlock.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

const std::vector<std::string> kFirstBlock = {
    "Different from others games in this genre, this one",
    "is in realtime! To play, hold down your finger on the",
    "cellphone screen over a player (if you don't press right",
    "over the player at first, you can just drag your finger",
    "over him). The longer you hold down over a player,",
    "the bigger the boost he gets. You can notice it from",
    "a change in his stroke color from black to white and",
    "to red slowly, as showed bellow:",
};

const std::vector<std::string> kSecondBlock = {
    "Also, to avoid parking the bus, there is a half-circular",
    "box, which only the goalkeeper can get into. The",
    "goalkeeper is the player with a yellow stroke. Notice",
    "as well that any player can enter the opponent box.",
    "In halfline mode, the players can\u00B4t cross the halfway",
    "line and will receive a goal if the ball keeps 10",
    "seconds in their side.",
};

// The stroke of a player from no boost to a full one.
constexpr std::array<Color, 4> kBoostStrokes = {{
    {0, 0, 0, 1},
    {0.85f, 0.85f, 0.85f, 1},
    {0.85f, 0.425f, 0.425f, 1},
    {0.85f, 0, 0, 1},
}};
constexpr Color kPlayerBlue{0, 0, 0.85f, 1};
// The visible stroke is the ring left between the two circles, 65 - 58 = 7 units wide.
constexpr float kPlayerRadius = 65, kPlayerInnerRadius = 58;
constexpr float kBackButtonH = 128;
constexpr float kTextWidth = ui::kWidth - 40;

class Help : public ui::BackToMenuScreen {
public:
  using BackToMenuScreen::BackToMenuScreen;

  void create() override {
    ui::screenFrame(&view(), "Help");
    // Both blocks start at y 0, since their places depend on heights that are settled only once
    // the font size is.
    Node* first = newText(&view(), ui::textBlock(kFirstBlock, true), ui::kWidth / 2, 0, 40, Align::Center, ui::kWhite);
    Node* second =
        newText(&view(), ui::textBlock(kSecondBlock, true), ui::kWidth / 2, 0, 40, Align::Center, ui::kWhite);
    // Both blocks share one size, so the screen reads as one text.
    ui::fitWidth(first, kTextWidth);
    ui::fitWidth(second, kTextWidth);
    // The smaller of the two fitted sizes suits both widths: with 38 and 35, both blocks get 35.
    // The heights are read only after this, or the layout would use outdated ones.
    int size = std::min(first->fontSize(), second->fontSize());
    first->setFontSize(size);
    second->setFontSize(size);

    // Blocks, players and button spread evenly down the area below the header.
    float heights[] = {first->height, 2 * kPlayerRadius, second->height, kBackButtonH};
    float used = 0;
    for (float h : heights) used += h;
    // Four items leave five gaps, counting those under the header and below the button. If 1400 of
    // 1700 units are used, each gap is 60.
    float gap = (ui::kHeight - ui::kHeaderHeight - used) / 5;
    // From here y is the top edge of the next item; nodes are placed by their centre, so half a
    // height is added each time.
    float y = ui::kHeaderHeight + gap;
    first->y = y + first->height / 2;
    y += first->height + gap;
    for (size_t i = 0; i < kBoostStrokes.size(); ++i) {
      // Four players divide the width into five equal parts, with centres at 0.2, 0.4, 0.6 and 0.8
      // of it.
      float x = ui::kWidth * static_cast<float>(i + 1) / (kBoostStrokes.size() + 1);
      newCircle(&view(), x, y + kPlayerRadius, kPlayerRadius, kBoostStrokes[i]);
      // Drawn after the stroke circle so that it covers all but the rim.
      newCircle(&view(), x, y + kPlayerRadius, kPlayerInnerRadius, kPlayerBlue);
    }
    y += 2 * kPlayerRadius + gap;
    second->y = y + second->height / 2;
    y += second->height + gap;
    // The plates wait until both blocks have their final size and position.
    ui::plateUnder(first, ui::kBlockPlateMarginX, ui::kBlockPlateMarginY);
    ui::plateUnder(second, ui::kBlockPlateMarginX, ui::kBlockPlateMarginY);
    addBackToMenu(ui::kWidth / 2, y + kBackButtonH / 2, ui::kMenuButtonW, kBackButtonH);
  }
};

}  // namespace

std::unique_ptr<Scene> makeHelp(Services& s) { return std::make_unique<Help>(s); }

}  // namespace kv
