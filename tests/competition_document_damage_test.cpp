// Every document the game reads against every kind of damage, through the game's own
// readers (the rows of documentKinds.h). A document damaged as a whole reads as the
// reader's defaults; a damaged member costs only its own default; nothing else on disk
// changes by a byte, and nothing crashes, blocks or overflows.
#include "app_fixture.h"
#include "documentKinds.h"
#include "platform/boundedJson.h"

#include <sys/stat.h>

#include <map>

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::DocumentKind;

// Damage to a whole document: the text laid down in its place, or a folder or FIFO.
struct WholeDamage {
  const char* what;
  std::function<std::string(const Json& example, long maxBytes)> text;  // unused for a folder or FIFO
  enum class Kind { Text, Folder, Fifo } kind = Kind::Text;
};

std::string deepArray(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

const std::vector<WholeDamage>& wholeDamage() {
  static const std::vector<WholeDamage> table = {
      {"empty", [](const Json&, long) { return std::string(); }},
      {"truncated",
       [](const Json& e, long) {
         std::string t = e.dump(4);
         return t.substr(0, t.size() / 2);
       }},
      {"garbage", [](const Json&, long) { return std::string("\x01\xff\xfe garbage \x80{[", 16); }},
      {"an array", [](const Json& e, long) { return Json::array({e}).dump(); }},
      {"a string", [](const Json&, long) { return std::string("\"chosenVariables\""); }},
      {"a number", [](const Json&, long) { return std::string("42"); }},
      {"null", [](const Json&, long) { return std::string("null"); }},
      {"a deep member",
       [](const Json& e, long) {
         std::string t = e.dump();
         return t.substr(0, t.size() - 1) + ",\"deep\":" + deepArray(100000) + "}";
       }},
      {"deep nesting", [](const Json&, long) { return deepArray(kMaxJsonDepth + 1); }},
      {"over its bound", [](const Json& e, long maxBytes) { return e.dump() + std::string(maxBytes, ' '); }},
      {"a folder", nullptr, WholeDamage::Kind::Folder},
      {"a FIFO", nullptr, WholeDamage::Kind::Fifo},
  };
  return table;
}

// What a member is replaced by: JSON text, laid in raw so numbers past a double's range
// reach the reader as written. Of another type than the member (and a number past a
// double's range counts as none), it must read as the member missing.
constexpr const char* kMemberDamage[] = {
    "\"x\"",
    "7",
    "{}",
    "[]",
    "null",
    "true",
    "1e400",
    "-1e400",
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890"
    "1234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890e1",
    "1e308",
    "-1e308",
    "18446744073709551616",
    "-9223372036854775809",
    "1e-400",
    "-0",
    "0.5",
    "-1",
};

bool sameType(const Json& a, const Json& b) { return a.is_number() ? b.is_number() : a.type() == b.type(); }

class DocumentDamage : public test::DocumentsDir {
protected:
  fs::path base() const override { return fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : DocumentsDir::base(); }

  // Lays down every kind's sound document, then the row's companions.
  void layDown(const DocumentKind& kind) {
    for (const auto& entry : fs::directory_iterator(dir())) fs::remove_all(entry.path());
    for (const auto& other : test::documentKinds()) writeRaw(other.name, other.example.dump(4));
    for (const auto& [name, doc] : kind.companions) writeRaw(name, doc.dump(4));
    fs::remove(dir() / kind.name);
    for (const auto& name : kind.alsoWrites) fs::remove(dir() / name);
  }
  // Every file, in folders too (the replays), by its name under the documents.
  std::map<std::string, std::string> snapshot(const DocumentKind& kind, bool withItself) {
    std::map<std::string, std::string> files;
    const std::size_t prefix = dir().string().size() + 1;
    for (const auto& entry : fs::recursive_directory_iterator(dir())) {
      const std::string name = entry.path().string().substr(prefix);
      if (entry.is_directory() && !entry.is_symlink() && name != kind.name) continue;
      if (std::find(kind.alsoWrites.begin(), kind.alsoWrites.end(), name) != kind.alsoWrites.end()) continue;
      if (name == kind.name && !withItself) continue;
      files[name] = entry.is_regular_file() ? readRaw(name) : "(not a file)";
    }
    return files;
  }
  // Reads with the document laid down as `text` and gives what the reader took.
  Json readWith(const DocumentKind& kind, const std::string& text, bool itselfUnchanged) {
    layDown(kind);
    writeRaw(kind.name, text);
    return readChecked(kind, itselfUnchanged);
  }
  Json readChecked(const DocumentKind& kind, bool itselfUnchanged) {
    const auto before = snapshot(kind, itselfUnchanged);
    Json got = kind.read(storage());
    EXPECT_EQ(snapshot(kind, itselfUnchanged), before) << kind.name << ": other documents changed";
    return got;
  }
  // readWith over documents laid down once for the kind: only the document itself is
  // written again, and what its reader writes besides it removed, as layDown leaves them.
  // The others are checked against the picture taken when they were laid down; should a
  // reader have changed one (the check fails), they are laid down afresh.
  Json readRelaid(const DocumentKind& kind, const std::string& text) {
    if (!laidFor_ || laidFor_ != &kind) {
      layDown(kind);
      laidFor_ = &kind;
      laid_ = snapshot(kind, false);
    }
    for (const auto& name : kind.alsoWrites) fs::remove(dir() / name);
    writeRaw(kind.name, text);
    Json got = kind.read(storage());
    const auto after = snapshot(kind, false);
    EXPECT_EQ(after, laid_) << kind.name << ": other documents changed";
    if (after != laid_) laidFor_ = nullptr;
    return got;
  }

private:
  const DocumentKind* laidFor_ = nullptr;
  std::map<std::string, std::string> laid_;
};

TEST_F(DocumentDamage, AWholeDamagedDocumentReadsAsItsDefaults) {
  for (const auto& kind : test::documentKinds()) {
    layDown(kind);
    const Json defaults = readChecked(kind, true);
    for (const auto& damage : wholeDamage()) {
      layDown(kind);
      const fs::path path = dir() / kind.name;
      fs::create_directories(path.parent_path());
      if (damage.kind == WholeDamage::Kind::Folder) fs::create_directory(path);
      if (damage.kind == WholeDamage::Kind::Fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      }
      if (damage.kind == WholeDamage::Kind::Text) writeRaw(kind.name, damage.text(kind.example, kind.maxBytes));
      // The damaged document itself is not rewritten either: its reader could not read it.
      EXPECT_EQ(readChecked(kind, true), defaults) << kind.name << " as " << damage.what;
    }
  }
}

TEST_F(DocumentDamage, ADamagedMemberCostsOnlyItsOwnDefault) {
  for (const auto& kind : test::documentKinds()) {
    const Json sound = readWith(kind, kind.example.dump(4), false);
    layDown(kind);
    const Json defaults = kind.read(storage());
    for (const auto& [member, value] : kind.example.items()) {
      Json without = kind.example;
      without.erase(member);
      const Json missing = readRelaid(kind, without.dump(4));
      if (defaults.is_object() && defaults.contains(member)) {
        EXPECT_EQ(missing[member], defaults[member]) << kind.name << ": " << member << " missing";
      }
      for (const char* damage : kMemberDamage) {
        Json marked = kind.example;
        marked[member] = "@damage@";
        std::string text = marked.dump(4);
        text.replace(text.find("\"@damage@\""), 10, damage);
        Json got = readRelaid(kind, text);
        const std::string where = kind.name + ": " + member + " = " + std::string(damage).substr(0, 20);
        ASSERT_TRUE(got.is_object() || !sound.is_object()) << where;
        // Every other member as in the sound document.
        for (const auto& [other, otherValue] : kind.example.items()) {
          if (other != member && sound.contains(other)) {
            EXPECT_EQ(got[other], sound[other]) << where << ", " << other;
          }
        }
        if (sameType(*parseBoundedJson(damage), value)) continue;
        // A reader that writes the document back keeps what it does not know as it was.
        if (!missing.contains(member)) got.erase(member);
        EXPECT_EQ(got, missing) << where;
      }
    }
  }
}

// A row whose sound document reads as its defaults would let every damage above pass
// unseen (a companion missing, a reader that never got going).
TEST_F(DocumentDamage, ASoundDocumentReadsAsMoreThanItsDefaults) {
  for (const auto& kind : test::documentKinds()) {
    layDown(kind);
    const Json defaults = kind.read(storage());
    EXPECT_NE(readWith(kind, kind.example.dump(4), false), defaults) << kind.name;
  }
}

}  // namespace
}  // namespace kv
