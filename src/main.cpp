// The top of the layers: the game and its command-line tools, each composed here from
// the layer libraries beneath (see README, Layout).
#include "commandLine.h"
#include "game.h"
#include "replayCommand.h"
#include "simulateCommand.h"
#include "simulateLeagueCommand.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // A page starts the game with no words: the tools and the parser of their words stay out
  // of the code the page downloads.
  (void)argc;
  (void)argv;
  return kv::runGame(kv::CommandLine{});
#else
  if (argc > 1 && std::strcmp(argv[1], "simulate") == 0) return kv::runSimulateCommand(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "simulate-league") == 0) return kv::runSimulateLeagueCommand(argc - 1, argv + 1);
  if (argc > 1 && std::strcmp(argv[1], "replay") == 0) return kv::runReplayCommand(argc - 1, argv + 1);
  kv::CommandLine options;
  std::string error;
  // Every bad command line is one line on stderr and status 2.
  if (!kv::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "korvalo: %s (korvalo --help lists the options)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::printf("%s", kv::usageText());
    return 0;
  }
  return kv::runGame(options);
#endif
}
