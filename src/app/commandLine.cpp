/*
 * Turns the program's arguments into a CommandLine and then tests the paths in it against the file
 * system. parseCommandLine only reads text and touches no file; checkCommandLine takes the filled
 * structure and may create the data folder. Both stop at the first problem, put one message in
 * error and return false.
 */
#include "app/commandLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kv {

const char* usageText() {
  return "usage: korvalo [options]\n"
         "       korvalo simulate --mode MODE --win LABEL --venue VENUE --ball BALL\n"
         "                        --home-quality Q --away-quality Q --matches N --seed S [--json]\n"
         "       korvalo simulate-league --seasons N --seed S [--team NAME] [--win LABEL] [--json]\n"
         "       korvalo replay FILE [--verify] [--json]\n"
         "options:\n"
         "  --headless        no window and no sound; a virtual clock runs as fast as it can\n"
         "  --script FILE     run the commands of FILE (see README)\n"
         "  --trace FILE      write scene, overlay, audio and document events to FILE\n"
         "  --data-dir DIR    keep the documents in DIR\n"
         "  --resources DIR   read data/, Images/ and Audio/ from DIR\n"
         "  --seed N          fix the random generator\n"
         "  --fullscreen      start in full screen (F11 toggles)\n";
}

// Options are stored as they are met, so a repeated one keeps its last value and a failure leaves
// the earlier ones set in out. --help does not end the loop: a bad option after it still fails.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument and moves i past it, so the loop does not read the value as an
    // option. An empty argument counts as missing, because an empty string in CommandLine means
    // the option was not given.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc || argv[i + 1][0] == '\0') {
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
      // Digits only: strtoull alone would take " -1" and wrap it, and saturate past 2^64.
      errno = 0;
      // strtoull leaves errno alone on success, so without the reset above an older ERANGE would
      // reject a good seed.
      char* end = nullptr;
      const unsigned long long n = std::strtoull(s.c_str(), &end, 10);
      if (s.find_first_not_of("0123456789") != std::string::npos || *end != '\0' || errno == ERANGE) {
        error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + s + "\"";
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

namespace {

namespace fs = std::filesystem;

// The folder exists (or is made) and a file can be created in it.
bool writableFolder(const std::string& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    error = "--data-dir " + dir + ": not a folder and cannot be made one" + (ec ? " (" + ec.message() + ")" : "");
    return false;
  }
  // Creating a file tests the real operation rather than the permission bits. mkstemp writes a
  // unique name over the X's in place, so no existing file is touched, and the probe is removed at
  // once.
  std::string probe = (fs::path(dir) / ".korvalo-probe-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    error = "--data-dir " + dir + ": the folder cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

// The data folder comes last because testing it can create it: a bad script or resource path then
// fails before any folder is made.
bool checkCommandLine(const CommandLine& options, std::string& error) {
  std::error_code ec;
  if (!options.script.empty()) {
    // Folders are caught first, since access can also succeed on a readable folder. A missing
    // script passes this test and gets its reason from errno below.
    if (fs::is_directory(options.script, ec)) {
      error = "--script " + options.script + ": is a folder, not a script";
      return false;
    }
    if (::access(options.script.c_str(), R_OK) != 0) {
      error = "--script " + options.script + ": cannot be read (" + std::strerror(errno) + ")";
      return false;
    }
  }
  if (!options.resourceDir.empty()) {
    if (!fs::is_directory(options.resourceDir, ec)) {
      error = "--resources " + options.resourceDir + ": no such folder";
      return false;
    }
    // One known file shows that the folder really holds the game's resources, not just that it
    // exists.
    if (!fs::is_regular_file(fs::path(options.resourceDir) / "data" / "resetDifficult.json", ec)) {
      error = "--resources " + options.resourceDir + ": holds no data/resetDifficult.json";
      return false;
    }
  }
  return options.dataDir.empty() || writableFolder(options.dataDir, error);
}

}  // namespace kv
