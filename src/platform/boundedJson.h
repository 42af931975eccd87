#pragma once
// JSON from outside the game (documents, script values) within bounds the game can carry:
// nesting beyond kMaxJsonDepth would overflow the stack in every copy, comparison and
// dump, so such text is damaged as a whole. A number beyond a double's range (1e400, a
// 400-digit integer) reads as null, so only the member that holds it falls back.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Far deeper than any document of the game (the deepest holds four levels).
inline constexpr int kMaxJsonDepth = 64;

// The value, or nothing when the text does not parse or nests too deep.
std::optional<nlohmann::json> parseBoundedJson(std::string_view text);

// Compact text of a value; bytes that are not UTF-8 are shown as U+FFFD instead of throwing.
std::string jsonText(const nlohmann::json& value, int indent = -1);

// True when the text is valid UTF-8.
bool isUtf8(std::string_view text);

}  // namespace kv
