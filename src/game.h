#pragma once
// The composition root: the platform's engine, the scenes registered into it, the start-up
// and the script driver, put together for one run of the game.
#include "commandLine.h"

namespace kv {

class DocumentsLock;

// Takes the documents folder's lock for this game. True when another game holds it: that
// has then been said in one line on stderr (headless) or one message window, and the
// caller leaves with status 2 without writing anything. A folder that cannot be locked yet
// (missing, or not writable) is left to the command line's checks.
bool anotherGameRunning(const CommandLine& options, DocumentsLock& lock);

// Starts the game (window or headless), runs it until it quits, and gives the exit status:
// 0, 1 when no display could be opened, 2 for a bad command line or script, 3 for a failed
// scene change, 128 + the signal when SIGTERM or SIGINT stopped it.
int runGame(const CommandLine& options);

}  // namespace kv
