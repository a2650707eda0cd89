#pragma once

#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tz_edition {

// A release of the tz database: "2025b" is the year 2025 and the letters "b". After "z" the
// letters run on as "za", "zb", ..., so a longer run of letters is the later release.
struct edition {
  int year = 0;
  std::string letters;

  std::string text() const;
  friend bool operator==(const edition &, const edition &) = default;
  friend std::strong_ordering operator<=>(const edition &a, const edition &b);
};

// "2025b": four digits, then one or more lower-case letters; anything else is no edition.
std::optional<edition> parse(std::string_view text);

// The edition named by tzdata.zi's first line, "# version 2025b".
std::optional<edition> from_version_line(std::string_view line);

// The edition of a compiled zoneinfo folder: the first line of its tzdata.zi, or when that names
// none, its +VERSION file (one line, "2025b"). Only the start of either file is read.
std::optional<edition> read_folder(const std::filesystem::path &zoneinfo_dir);

} // namespace tz_edition
