#pragma once

#include <shell/result.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace zoneinfo_gen {

// One node of an ICU resource bundle, as much of it as zoneinfo64 uses.
struct resource {
  enum class kind { string, integer, int_vector, binary, table, array };

  kind type = kind::string;
  std::u16string text;
  std::int32_t integer = 0;
  std::vector<std::int32_t> ints;
  std::vector<std::uint8_t> bytes;
  // Keyed children of a table, unkeyed (empty key) elements of an array.
  std::vector<std::pair<std::string, resource>> children;

  const resource *find(std::string_view key) const;
  resource *find(std::string_view key);
};

// The named bundle from ICU's own data, never from ICU_TIMEZONE_FILES_DIR: the caller makes sure
// that variable is unset before ICU first looks at it.
shell::result<resource> read_icu_bundle(const char *name);

// Writes `root` in genrb's text format as the bundle `name`, a table read without fallback.
void write_genrb_text(std::ostream &out, std::string_view name, const resource &root);

} // namespace zoneinfo_gen
