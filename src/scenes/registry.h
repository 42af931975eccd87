#pragma once
namespace kv {
class SceneManager;
// Registers every scene of the game under its module-path name.
void registerScenes(SceneManager& scenes);
}  // namespace kv
