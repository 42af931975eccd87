#pragma once
// Signals that end the game from outside. SIGTERM and SIGINT only raise a flag that the
// frame loop reads between frames, so a document being written is finished first and the
// run ends whole and promptly, headless too (there SDL's quit event is never polled).
// SIGXFSZ is ignored: a file-size limit then makes the write fail, reported and with its
// temporary removed, instead of killing the game beside a torn temporary.
namespace kv {

// Installs the handlers; call before SDL starts, which then keeps its own out of the way.
void installStopSignals();
// 0 until SIGTERM or SIGINT arrived, then that signal's number.
int stopSignal();

}  // namespace kv
