#include "app/commandLine.h"

#include <cstring>

namespace kv {

const char* usageText() {
  return "usage: korvalo [options]\n"
         "       korvalo simulate --mode MODE --win LABEL --venue VENUE --ball BALL\n"
         "                        --home-quality Q --away-quality Q --matches N --seed S [--json]\n"
         "       korvalo simulate-league --seasons N --seed S [--team NAME] [--win LABEL] [--json]\n"
         "options:\n"
         "  --headless        no window and no sound; a virtual clock runs as fast as it can\n"
         "  --script FILE     run the commands of FILE (see README)\n"
         "  --trace FILE      write scene, overlay, audio and document events to FILE\n"
         "  --data-dir DIR    keep the documents in DIR\n"
         "  --resources DIR   read data/, Images/ and Audio/ from DIR\n"
         "  --seed N          fix the random generator\n"
         "  --fullscreen      start in full screen (F11 toggles)\n";
}

bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--trace") {
      if (!value(out.tracePath)) return false;
    } else if (a == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (a == "--resources") {
      if (!value(out.resourceDir)) return false;
    } else if (a == "--seed") {
      std::string s;
      if (!value(s)) return false;
      char* end = nullptr;
      unsigned long long n = std::strtoull(s.c_str(), &end, 10);
      if (s.empty() || *end != '\0' || s[0] == '-') {
        error = "--seed needs a whole number, not " + s;
        return false;
      }
      out.seed = n;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

}  // namespace kv
