// The end-of-season screen: the outcome the end of season stored, with its sound and its
// picture (or "You got 7th place"), and one "Continue" that counts the outcome and starts
// the next season or, after dropping out, ends the league.
#include "competition/leagueFlow.h"
#include "scenes/competitionScreens/endScreen.h"
#include "scenes/leagueHandler/leagueScenes.h"
#include "scenes/nextScene.h"

#include <array>

namespace kv {
namespace {

// The outcomes with a picture; an ordinary place has none.
constexpr std::array<ui::EndPicture, 4> kOutcomePictures = {{
    {"WIN", "Images/leagueWinners.JPG", "Audio/goal.mp3"},
    {"promoted", "Images/promotion.jpg", "Audio/goal.mp3"},
    {"relegated", "Images/relegated.png", "Audio/booing.mp3"},
    {"lost", "Images/noDivision.png", "Audio/booing.mp3"},
}};
constexpr float kContinueY = 1700;

std::optional<ui::EndOutcome> outcome(const Storage& storage) {
  const auto end = readSeasonEnd(storage);
  if (!end) return std::nullopt;
  return ui::EndOutcome{end->outcome, end->header};
}

}  // namespace

std::unique_ptr<Scene> makeLeagueSeasonEnd(Services& s) {
  static const SceneFactory factory =
      ui::endScreen({kOutcomePictures, "League", kContinueY, outcome,
                     [](const Storage& storage) { return scene::sceneOf(confirmSeasonEnd(storage)); }});
  return factory(s);
}

}  // namespace kv
