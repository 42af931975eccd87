#pragma once
// The session variables: values shared by every scene for the life of the process, never
// saved. Each is reached through a typed key (its name and value type); a key that was never
// set, or holds a value of another type, reads as absent.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <concepts>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// One session variable: the name it is stored under and the type of its values
// (std::string, int or bool).
template <class T>
struct SessionKey {
  std::string_view name;
};

class Session {
public:
  template <class T, class V>
  requires std::constructible_from<T, V>
  void set(const SessionKey<T>& key, V&& value) { values_[std::string(key.name)] = T(std::forward<V>(value)); }
  // The value, or nothing when the key is absent or holds another type.
  template <class T>
  std::optional<T> find(const SessionKey<T>& key) const;
  template <class T>
  T get(const SessionKey<T>& key) const {
    return find(key).value_or(T{});
  }
  template <class T, class F>
  requires std::constructible_from<T, F> T get(const SessionKey<T>& key, F&& fallback)
  const {
    auto v = find(key);
    return v ? std::move(*v) : T(std::forward<F>(fallback));
  }
  template <class T>
  bool has(const SessionKey<T>& key) const {
    return values_.count(std::string(key.name)) != 0;
  }

  // The names of the game's variables (start-up declares them); a session that was told
  // none takes any name.
  void declare(std::span<const std::string_view> names) { names_.assign(names.begin(), names.end()); }
  bool isVariable(std::string_view name) const {
    return names_.empty() || std::find(names_.begin(), names_.end(), name) != names_.end();
  }
  // A variable by its name, as JSON: the headless driver's `set` and `print var`. False,
  // setting nothing, for a name that is no variable.
  bool setJson(const std::string& name, nlohmann::json value) {
    if (!isVariable(name)) return false;
    values_[name] = std::move(value);
    return true;
  }
  std::optional<nlohmann::json> json(const std::string& name) const {
    auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void clear() { values_.clear(); }

private:
  const nlohmann::json* stored(std::string_view name) const {
    auto it = values_.find(std::string(name));
    return it == values_.end() ? nullptr : &it->second;
  }
  std::map<std::string, nlohmann::json> values_;
  std::vector<std::string_view> names_;
};

template <>
std::optional<std::string> Session::find(const SessionKey<std::string>& key) const;
template <>
std::optional<int> Session::find(const SessionKey<int>& key) const;
template <>
std::optional<bool> Session::find(const SessionKey<bool>& key) const;

}  // namespace kv
