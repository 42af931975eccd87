#pragma once
// The composition root: the platform's engine, the scenes registered into it, the start-up
// and the script driver, put together for one run of the game.
#include "commandLine.h"

namespace kv {

class Storage;

// A run killed while writing leaves its temporary beside a document that is whole: this
// removes the temporaries of the game's own documents and replays, and nothing else the
// folder holds (nothing below it either). Gives how many went.
int clearOwnTemporaries(const Storage& storage);

// Starts the game (window or headless), runs it until it quits, and gives the exit status:
// 0, 1 when no display could be opened, 2 for a bad command line or script, a trace that
// would land on what the game reads, or documents that another game holds or that cannot
// be locked, 3 for a failed scene change, 128 + the signal when SIGTERM or SIGINT stopped
// it (before the first frame too: reading a script or opening a trace can wait on a FIFO).
// The script is read and the trace opened before the documents are locked, so a start that
// waits on them never keeps another game out.
int runGame(const CommandLine& options);

}  // namespace kv
