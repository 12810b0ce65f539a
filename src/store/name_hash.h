// Hashing for tables keyed by names, so that a name can be looked up as a
// string_view without a string being made of it.
#pragma once
#include <functional>
#include <string_view>

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};
