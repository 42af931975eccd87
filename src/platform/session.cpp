#include "platform/session.h"

#include <cmath>
#include <limits>

namespace kv {

template <>
std::optional<std::string> Session::find(const SessionKey<std::string>& key) const {
  const nlohmann::json* v = stored(key.name);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

template <>
std::optional<int> Session::find(const SessionKey<int>& key) const {
  const nlohmann::json* v = stored(key.name);
  if (!v || !v->is_number()) return std::nullopt;
  // A script may set any number; one an int cannot hold is no number of the game.
  const double n = v->get<double>();
  if (!(std::fabs(n) <= double(std::numeric_limits<int>::max()))) return std::nullopt;
  return static_cast<int>(n);
}

template <>
std::optional<bool> Session::find(const SessionKey<bool>& key) const {
  const nlohmann::json* v = stored(key.name);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

}  // namespace kv
