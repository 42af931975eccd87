/*
 * Tables are stored exactly as handed in and normalised only on reading, where the default table
 * stands in for a document that is missing.
 */
#include "competition/frozenQualities.h"

#include "app/quality.h"

namespace kv {

bool freezeQualities(const Storage& storage, const char* document, const Json& table) {
  return storage.writeDocument(document, table);
}

Json readFrozenTable(const Storage& storage, const char* document) {
  const Json defaults = defaultQualityTable(storage);
  const auto stored = storage.readDocument(document);
  return stored ? normalisedQualityTable(*stored, defaults) : defaults;
}

}  // namespace kv
