#pragma once
// The composition root: the platform's engine, the scenes registered into it, the start-up
// and the script driver, put together for one run of the game.
#include "commandLine.h"

namespace kv {

class DocumentsLock;
class Storage;

// Takes the documents folder's lock for this game. True when another game holds it: that
// has then been said in one line on stderr (headless) or one message window, and the
// caller leaves with status 2 without writing anything. A folder that cannot be locked yet
// (missing, or not writable) is left to the command line's checks.
bool anotherGameRunning(const CommandLine& options, DocumentsLock& lock);

// A run killed while writing leaves its temporary beside a document that is whole: this
// removes the temporaries of the game's own documents and replays, and nothing else the
// folder holds (nothing below it either). Gives how many went.
int clearOwnTemporaries(const Storage& storage);

// Starts the game (window or headless), runs it until it quits, and gives the exit status:
// 0, 1 when no display could be opened, 2 for a bad command line or script, 3 for a failed
// scene change, 128 + the signal when SIGTERM or SIGINT stopped it.
int runGame(const CommandLine& options);

}  // namespace kv
