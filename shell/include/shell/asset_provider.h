#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

class decoder_memory;

// One embedded file: its key ("/" + path relative to the page folder), one Brotli stream and, for
// an HTML file, the policy sources ("'sha256-...'") of its inline scripts.
struct asset_entry {
  std::string_view key;
  std::span<const std::uint8_t> stored;
  std::span<const std::string_view> script_hashes = {};
};

// Read access to the compiled-in asset table. Entries are sorted by key (byte order).
class asset_provider {
public:
  explicit asset_provider(std::span<const asset_entry> sorted_entries);
  // Copies share the decoders' memory. Moving copies too, so no provider is left without it.
  asset_provider(const asset_provider &) = default;
  asset_provider &operator=(const asset_provider &) = default;

  void set_up() const noexcept {}

  // The decoded file, or nothing when no entry has the key or its stream does not decode.
  std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;

  std::span<const asset_entry> list() const noexcept { return m_entries; }

  // The hashes of a page's inline scripts, computed when the table was built; none for a key
  // that is not in the table.
  std::span<const std::string_view> hashes_for_page(std::string_view key) const noexcept;

private:
  const asset_entry *find(std::string_view key) const noexcept;

  std::span<const asset_entry> m_entries;
  // Guarded inside, so copies may decode on different threads.
  std::shared_ptr<decoder_memory> m_memory;
};

} // namespace shell
