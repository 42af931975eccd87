#pragma once
namespace kv {
class SceneManager;
// Registers the thirteen locked-item notices under their scene names.
void addLockedNotices(SceneManager& scenes);
}  // namespace kv
