#include "shell/asset_provider.h"

#include "decoder_memory.h"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace shell {
namespace {

using decoder_ptr = std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)>;

// Decodes one whole stream. The decoder's own window is copied out as it fills, so the buffer
// never has to be zero-filled ahead of the data. Truncation, corruption and bytes after the end of
// the stream all count as a stream that does not decode.
std::optional<std::vector<std::uint8_t>> decode_stream(std::span<const std::uint8_t> stored,
                                                       decoder_memory &memory) {
  const decoder_ptr decoder(memory.new_decoder(), &BrotliDecoderDestroyInstance);
  if (!decoder)
    return std::nullopt;

  std::vector<std::uint8_t> out;
  out.reserve(stored.size());
  const std::uint8_t *next_in = stored.data();
  std::size_t available_in = stored.size();
  for (;;) {
    std::size_t available_out = 0;
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                      &available_out, nullptr, nullptr);
    while (BrotliDecoderHasMoreOutput(decoder.get())) {
      std::size_t size = 0;
      const std::uint8_t *chunk = BrotliDecoderTakeOutput(decoder.get(), &size);
      out.insert(out.end(), chunk, chunk + size);
    }
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      if (available_in != 0)
        return std::nullopt;
      return out;
    }
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT)
      return std::nullopt;
  }
}

} // namespace

asset_provider::asset_provider(std::span<const asset_entry> sorted_entries)
    : m_entries(sorted_entries), m_memory(std::make_shared<decoder_memory>()) {}

const asset_entry *asset_provider::find(std::string_view key) const noexcept {
  const auto entry = std::lower_bound(
      m_entries.begin(), m_entries.end(), key,
      [](const asset_entry &candidate, std::string_view wanted) { return candidate.key < wanted; });
  return entry == m_entries.end() || entry->key != key ? nullptr : &*entry;
}

std::optional<std::vector<std::uint8_t>> asset_provider::get(std::string_view key) const {
  const asset_entry *entry = find(key);
  if (!entry)
    return std::nullopt;
  return decode_stream(entry->stored, *m_memory);
}

std::span<const std::string_view>
asset_provider::hashes_for_page(std::string_view key) const noexcept {
  const asset_entry *entry = find(key);
  return entry ? entry->script_hashes : std::span<const std::string_view>{};
}

} // namespace shell
