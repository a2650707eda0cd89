#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Helpers shared by the fuzz targets.

inline void require(bool condition) {
  if (!condition)
    __builtin_trap();
}

// The input as text fields separated by newlines; a field may hold any other byte.
inline std::vector<std::string> input_fields(const std::uint8_t *data, std::size_t size) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      fields.emplace_back();
    else
      fields.back() += static_cast<char>(data[i]);
  }
  return fields;
}
