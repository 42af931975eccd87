// Damaged documents through the game's own readers. An input is a document name, a
// newline, then the document's bytes; a name that is no known document picks one by its
// hash, so every input reaches a reader. The seeds are the table's sound documents and,
// in corpus/documents, competition documents from a played tournament and league.
#include "documentKinds.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "korvalo-fuzz-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void writeFile(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// With KORVALO_FUZZ_SEEDS=DIR the table's documents are written there first, as seeds.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("KORVALO_FUZZ_SEEDS")) {
    for (const auto& kind : kv::test::documentKinds()) {
      // A seed's file name is flat: "replays/..." is the document's name, not a folder.
      std::string flat = kind.name;
      std::replace(flat.begin(), flat.end(), '/', '_');
      writeFile(fs::path(dir) / (flat + ".seed"), kind.name + "\n" + kind.example.dump(4) + "\n");
      for (const auto& [name, doc] : kind.companions)
        writeFile(fs::path(dir) / (flat + "." + name + ".seed"), name + "\n" + doc.dump(4) + "\n");
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  const std::string_view name = newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
  const std::string_view bytes = newline == std::string_view::npos ? input : input.substr(newline + 1);

  const auto& kinds = kv::test::documentKinds();
  const kv::test::DocumentKind* kind = &kinds[std::hash<std::string_view>{}(name) % kinds.size()];
  for (const auto& k : kinds)
    if (k.name == name) kind = &k;

  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder.path, ec)) fs::remove_all(entry.path(), ec);
  for (const auto& [companion, doc] : kind->companions) writeFile(folder.path / companion, doc.dump(4));
  writeFile(folder.path / kind->name, bytes);
  kv::Storage storage(folder.path.string(), KORVALO_SOURCE_DIR);
  kind->read(storage);
  return 0;
}
