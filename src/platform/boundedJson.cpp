/*
 * Screens JSON text in one linear scan before nlohmann::json parses it, because the depth limit
 * has to hold before any nested value is built. The scan yields an adjusted copy, and the parser
 * then judges its grammar; failure at either stage comes back as an empty optional, not an
 * exception. The remaining functions stand alone: they write values as text, check bytes for UTF-8
 * and read integers within a range.
 */
#include "platform/boundedJson.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kv {

namespace {

// strchr also matches the terminating zero of its list, so a NUL byte in the text has to be ruled
// out first.
bool numberChar(char c) { return c != '\0' && std::strchr("0123456789+-.eE", c) != nullptr; }

// The text with too-large numbers replaced by null, or nothing when it nests too deep.
// Strings are copied untouched; brackets and digits inside them do not count.
std::optional<std::string> withinBounds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (inString) {
      // An escape is copied as a pair, so the quote in \" does not end the string.
      if (c == '\\' && i + 1 < text.size()) {
        out.append(text.substr(i, 2));
        i += 2;
        continue;
      }
      if (c == '"') inString = false;
      out += c;
      ++i;
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < text.size() && numberChar(text[end])) ++end;
      const std::string token(text.substr(i, end - i));
      char* parsedTo = nullptr;
      const double value = std::strtod(token.c_str(), &parsedTo);
      // A malformed token such as 1-2 is not consumed whole; it is copied as it stands, and the
      // parser rejects it.
      const bool whole = parsedTo == token.c_str() + token.size();
      out += whole && std::isinf(value) ? std::string("null") : token;
      i = end;
      continue;
    }
    if (c == '"') inString = true;
    // Depth 64 passes and the 65th open bracket fails. Bracket kinds are not matched here; the
    // parser does that.
    if ((c == '[' || c == '{') && ++depth > kMaxJsonDepth) return std::nullopt;
    if (c == ']' || c == '}') --depth;
    out += c;
    ++i;
  }
  return out;
}

}  // namespace

std::optional<nlohmann::json> parseBoundedJson(std::string_view text) {
  auto bounded = withinBounds(text);
  if (!bounded) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(*bounded, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::string jsonText(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the number of continuation bytes; -1 marks a byte that cannot start a
    // character.
    int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (more < 0 || i + static_cast<std::size_t>(more) >= text.size()) return false;
    // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    unsigned long code = more == 0 ? c : c & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc >> 6) != 0x2) return false;
      code = (code << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
    static constexpr unsigned long kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

std::optional<std::int64_t> boundedInteger(const nlohmann::json& value, std::int64_t low, std::int64_t high) {
  // Unsigned values also answer true to is_number_integer, so they are taken first; above the
  // int64 maximum the cast would turn them negative.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    const auto s = static_cast<std::int64_t>(v);
    return s >= low && s <= high ? std::optional(s) : std::nullopt;
  }
  if (!value.is_number_integer()) return std::nullopt;
  const auto v = value.get<std::int64_t>();
  return v >= low && v <= high ? std::optional(v) : std::nullopt;
}

}  // namespace kv
