#pragma once
// The browser's edge of the platform (built only for WebAssembly): the page's animation
// clock drives the frames, and written documents are copied to the browser's storage.
#include <functional>

namespace kv {

class Engine;

// Hands every frame to the browser (requestAnimationFrame) and never returns: the engine
// and everything on the caller's stack stay alive for the life of the page.
[[noreturn]] void runInBrowser(Engine& engine, const std::function<void()>& beforeFrame);

// Starts copying the documents folder to IndexedDB; called after every successful write.
void persistDocuments();

}  // namespace kv
