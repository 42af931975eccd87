#pragma once
// JSON from outside the game (documents, script values) within bounds the game can carry:
// nesting beyond kMaxJsonDepth would overflow the stack in every copy, comparison and
// dump, so such text is damaged as a whole. A number beyond a double's range (1e400, a
// 400-digit integer) reads as null, so only the member that holds it falls back.
#include <nlohmann/json.hpp>

#include <cstdint>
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

// A whole number from low to high, or nothing for anything else (a fraction, a string, a
// number out of range, one beyond a 64-bit integer).
std::optional<std::int64_t> boundedInteger(const nlohmann::json& value, std::int64_t low, std::int64_t high);

// True when the text is valid UTF-8.
bool isUtf8(std::string_view text);

}  // namespace kv
