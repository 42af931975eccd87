#include "platform/session.h"

#include <cmath>
#include <limits>

namespace kv {

std::string Session::text(const std::string& key, std::string_view fallback) const {
  auto v = get(key);
  return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

int Session::number(const std::string& key, int fallback) const {
  auto v = get(key);
  if (!v || !v->is_number()) return fallback;
  // A script may set any number; one an int cannot hold is no number of the game.
  const double n = v->get<double>();
  if (!(std::fabs(n) <= double(std::numeric_limits<int>::max()))) return fallback;
  return static_cast<int>(n);
}

bool Session::flag(const std::string& key, bool fallback) const {
  auto v = get(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace kv
