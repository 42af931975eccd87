#pragma once
// The whole save as one file: every document and every kept replay, to carry the game to
// another device or keep it safe from a browser that drops a site's storage. The file is
// {"korvaloSave": 1, "documents": {NAME: DOCUMENT, ...}}, NAME as a document's name
// ("progress.json", "replays/replay-000042.json").
//
// An import replaces the whole save or nothing: the file is read and checked whole first;
// then its documents are laid down in a folder of their own, a mark written last says they
// are complete, and only then are they copied over the documents (and documents the file
// does not hold removed). A game killed before the mark keeps its old save (the half-laid
// folder is dropped at the next start); one killed after it finishes the import at the next
// start (finishImport).
#include "platform/storage.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv {

inline constexpr int kSaveFormat = 1;
// Far larger than a save of every document at its largest.
inline constexpr long kMaxSaveBytes = 48L << 20;
inline constexpr std::size_t kMaxSaveDocuments = 128;
// Where an import lays its documents down before they replace the save.
inline constexpr const char* kImportFolder = "importing";

using SaveDocuments = std::vector<std::pair<std::string, Json>>;

// Every document and kept replay, as the file's JSON.
Json exportSave(const Storage& storage);

// The documents of a save file's JSON, or nothing with a reason when it is not a whole,
// valid save: another shape, another format, a name that is not one of the game's, a
// document that is not an object or larger than a document may be, a replay its reader
// refuses.
std::optional<SaveDocuments> readSave(const Json& file, std::string& why);
// The same, from a regular file (a link, a FIFO or a device refused without blocking),
// bounded by kMaxSaveBytes.
std::optional<SaveDocuments> readSaveFile(const std::string& path, std::string& why);

// Replaces the save with these documents (see above). False when a write failed: the old
// save is then still whole, or, past the mark, the import finishes at the next start.
bool importSave(const Storage& storage, const SaveDocuments& documents);

// The desktop's export folder among the documents: "Export" writes a save file there, and
// "Import" reads the newest file there (a save copied in from another computer, or the
// last export).
inline constexpr const char* kExportsFolder = "exports";
// "korvalo-save-20270102-031500.json" for a local time given in seconds since the epoch.
std::string saveFileName(long long epochSeconds);
// The most recently changed regular ".json" file of the exports folder (links, FIFOs and
// devices skipped), as a full path; "" when none.
std::string newestExport(const Storage& storage);

// At start-up, before anything reads a document: an import past its mark is finished, a
// half-laid one dropped.
void finishImport(const Storage& storage);

}  // namespace kv
