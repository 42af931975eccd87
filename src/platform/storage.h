#pragma once
// Documents (read-write, per user) and resources (read-only data/, Images/, Audio/).
// A document is read whole and written whole, atomically, so closing the game at any
// instant never leaves a torn file. A missing or unreadable document reads as nothing, and
// so does anything that is not a regular file, is larger than kMaxDocumentBytes or nests
// deeper than the game can carry.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

using Json = nlohmann::json;

// Every document of the game is a few kilobytes; anything this large is damaged.
inline constexpr long kMaxDocumentBytes = 1L << 20;
// A document is written to its name plus this, then renamed over the document.
inline constexpr const char* kTemporarySuffix = ".tmp";

// The JSON in any file, read within the same bounds as a document (a replay opened by path,
// whose reader names its own larger bound).
std::optional<Json> readJsonFile(const std::string& path, long maxBytes = kMaxDocumentBytes);

class Storage {
public:
  Storage(std::string documentsDir, std::string resourceDir);

  // The JSON in the named document, or nothing when it is missing, larger than maxBytes or
  // does not parse.
  std::optional<Json> readDocument(const std::string& name, long maxBytes = kMaxDocumentBytes) const;
  // Writes indented JSON through a temporary file and a rename. False when it failed;
  // the previous document is then left as it was. A name may lie in a folder of the
  // documents ("replays/replay-000001.json") once that folder is made; indent -1 writes
  // the JSON compactly, for documents long enough that indenting would triple them.
  bool writeDocument(const std::string& name, const Json& value, int indent = 4) const;
  // The same for a document that must be new: false, and nothing changed, when something
  // already stands at its name.
  bool writeNewDocument(const std::string& name, const Json& value, int indent = 4) const;
  // Gives a document another name that nothing stands at yet (the damaged progress record
  // kept beside its fresh one); false, and nothing changed, when it could not.
  bool moveDocument(const std::string& from, const std::string& to) const;
  // How many writes have failed so far: a step compares it before and after to tell the
  // player that something could not be saved.
  int failedWrites() const { return failedWrites_; }
  bool documentExists(const std::string& name) const;
  // Full path of a document, for handing the file itself on (the browser's download).
  std::string documentPath(const std::string& name) const;
  // Removes a document; false when there was none or it could not go.
  bool removeDocument(const std::string& name) const;
  // A folder among the documents, made when missing; false when it is not a folder (a
  // link to one is not followed: writes and removals stay inside the documents).
  bool makeFolder(const std::string& folder) const;
  // The names of the regular files in a folder of the documents ("" for the documents
  // themselves), each as a document name ("replays/replay-000001.json"), in no order.
  std::vector<std::string> documentsIn(const std::string& folder) const;
  // Removes the temporaries ("NAME.tmp", but never a folder) that a run killed while
  // writing left behind in one folder of the documents ("" for the documents themselves),
  // for the document names `ours` accepts ("replays/replay-000001.json"); nothing else in
  // the folder and nothing below it is touched. Gives how many went.
  int clearStaleTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& ours) const;
  // Flushes every folder a document was renamed into since the last flush, so a power cut
  // cannot lose a rename the game already acted on. Called once at the end of a step that
  // wrote documents (the engine's frame), not once per document. False when one failed.
  bool flushFolders() const;

  // A read-only resource such as "data/resetDifficult.json".
  std::optional<Json> readResourceJson(const std::string& relativePath) const;
  // Full path of a resource ("Images/background.jpg").
  std::string resourcePath(const std::string& relativePath) const;
  bool resourceExists(const std::string& relativePath) const;

  const std::string& documentsDir() const { return documentsDir_; }
  const std::string& resourceDir() const { return resourceDir_; }

  // SDL's per-user preference folder for the game.
  static std::string defaultDocumentsDir();
  // Beside the executable when it holds data/, else the installed share folder.
  static std::string defaultResourceDir();

private:
  bool write(const std::string& name, const Json& value, int indent, bool replace) const;

  std::string documentsDir_;
  std::string resourceDir_;
  mutable long writes_ = 0;
  mutable int failedWrites_ = 0;
  mutable std::set<std::string> unflushedFolders_;
  // The tests' faults (see the README): the process is killed at this write, after its
  // temporary and before its rename; the writes from failWritesFrom_ to failWritesUntil_
  // (to the end when 0) fail as on a full disk.
  long killAtWrite_ = 0;
  long failWritesFrom_ = 0;
  long failWritesUntil_ = 0;
};

}  // namespace kv
