#pragma once
// The locked-item notices: one screen, thirteen messages, one scene per unlock rule.
#include "app/catalogue.h"
#include "scenes/sceneNames.h"

#include <optional>

namespace kv {
class SceneManager;
// Registers the thirteen locked-item notices under their scene names.
void addLockedNotices(SceneManager& scenes);
// The notice that tells how a locked item is won; nothing for a rule no item has.
std::optional<SceneName> lockedNoticeOf(UnlockRule rule);
}  // namespace kv
