#pragma once
// The session variables: values under text keys shared by every scene for the life of
// the process, never saved. A key that was never set reads as absent.
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class Session {
public:
  void set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }
  std::optional<nlohmann::json> get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  // Convenience readers with a fallback for an absent key or a value of another type.
  std::string text(const std::string& key, std::string_view fallback = "") const;
  int number(const std::string& key, int fallback = 0) const;
  bool flag(const std::string& key, bool fallback = false) const;
  void clear() { values_.clear(); }

private:
  std::map<std::string, nlohmann::json> values_;
};

}  // namespace kv
