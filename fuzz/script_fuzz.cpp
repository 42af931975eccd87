// Scripts for the headless driver through its parser, which checks every command's words
// and numbers before the game starts. Seeds are the scripts of the end-to-end tests.
#include "headless/script.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<kv::ScriptCommand> commands;
  std::string error;
  kv::parseScript(std::string(reinterpret_cast<const char*>(data), size), commands, error);
  return 0;
}
