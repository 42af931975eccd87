#include "platform/session.h"

namespace kv {

std::string Session::text(const std::string& key, const std::string& fallback) const {
  auto v = get(key);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

int Session::number(const std::string& key, int fallback) const {
  auto v = get(key);
  return v && v->is_number() ? v->get<int>() : fallback;
}

bool Session::flag(const std::string& key, bool fallback) const {
  auto v = get(key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

}  // namespace kv
