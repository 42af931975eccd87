#pragma once
// The end screen of a competition, shared by the tournament's end and the league's end of
// season: the outcome's picture below the header with its sound, or for an outcome without
// a picture ("7th place") the screen frame with "You got 7th place", and one "Continue"
// that counts the outcome once and leads on. Showing it writes nothing, so closing the game
// here shows the same outcome again next time. The two differ in a set-up.
#include "platform/scenes.h"
#include "platform/storage.h"
#include "scenes/sceneNames.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv::ui {

// An outcome's picture, filling the area below the header, and the sound played as the
// screen is built.
struct EndPicture {
  std::string_view outcome;
  const char* image;
  const char* sound;  // nullptr: none
};

// The outcome the documents hold and the header that names it.
struct EndOutcome {
  std::string outcome;
  std::string header;
};

struct EndScreenSetup {
  std::span<const EndPicture> pictures;  // a constant table
  std::string title;                     // the frame's title when no outcome can be read
  float continueY = 1700;                // the centre of "Continue"
  // Read each time the screen is built; nothing when no outcome is stored.
  std::function<std::optional<EndOutcome>(const Storage&)> read;
  // "Continue": counts the outcome once and names the scene to go to.
  std::function<SceneName(const Storage&)> confirm;
};

SceneFactory endScreen(EndScreenSetup setup);

}  // namespace kv::ui
