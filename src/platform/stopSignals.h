#pragma once
// Signals that end the game from outside. SIGTERM and SIGINT only raise a flag that the
// frame loop reads between frames, so a document being written is finished first and the
// run ends whole and promptly, headless too (there SDL's quit event is never polled).
// SIGXFSZ is ignored: a file-size limit then makes the write fail, reported and with its
// temporary removed, instead of killing the game beside a torn temporary.
//
// Before the first frame, a start-up step that waits on the outside (a FIFO's writer or
// reader, a pipe's next line) waits through waitUnlessStopped, which a stop signal ends at
// once: a restarted open() or read() would otherwise wait on, deaf to both signals.
namespace kv {

// Installs the handlers; call before SDL starts, which then keeps its own out of the way,
// and before any start-up step that may wait.
void installStopSignals();
// 0 until SIGTERM or SIGINT arrived, then that signal's number.
int stopSignal();

// Waits until `fd` is ready for poll's `events` (POLLIN, POLLOUT; a hang-up or an error
// counts as ready) or `timeoutMs` have passed (-1: no limit; an fd of -1 only waits out the
// time). False when a stop signal ended the wait, or had come before it.
bool waitUnlessStopped(int fd, short events, int timeoutMs = -1);

}  // namespace kv
