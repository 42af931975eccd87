// The win-condition picker of the settings.
#include "app/sessionVariables.h"
#include "app/settings.h"
#include "scenes/settings/radioPicker.h"

namespace kv {

std::unique_ptr<Scene> makeWinCondition(Services& s) {
  return makeRadioPicker(
      s, {"Choose win condition", var::winCondition, {kWinConditions.begin(), kWinConditions.end()}, 0.65f});
}

}  // namespace kv
