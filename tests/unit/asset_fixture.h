#pragma once

#include "shell/asset_provider.h"

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small asset table built in memory, for tests that need entries the real page does not have.
class asset_fixture {
public:
  asset_fixture() = default;
  asset_fixture(const asset_fixture &) = delete;
  asset_fixture &operator=(const asset_fixture &) = delete;
  asset_fixture(asset_fixture &&) = default;

  // Adds a file as the build step would: one Brotli stream of its bytes.
  asset_fixture &file(std::string key, std::string_view content) {
    return stored(std::move(key), compress(content));
  }

  // Adds an entry whose stored bytes are given as they are, well-formed or not.
  asset_fixture &stored(std::string key, std::vector<std::uint8_t> bytes) {
    m_keys.push_back(std::move(key));
    m_streams.push_back(std::move(bytes));
    m_entries.push_back({m_keys.back(), m_streams.back(), {}});
    std::sort(m_entries.begin(), m_entries.end(),
              [](const auto &a, const auto &b) { return a.key < b.key; });
    return *this;
  }

  shell::asset_provider provider() const { return shell::asset_provider(m_entries); }

  static std::vector<std::uint8_t> compress(std::string_view content) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(content.size()) + 16);
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, content.size(),
                               reinterpret_cast<const std::uint8_t *>(content.data()), &size,
                               out.data()))
      throw std::runtime_error("fixture: Brotli encoder failed");
    out.resize(size);
    return out;
  }

private:
  // std::list keeps every key and stream at one address while the table grows.
  std::list<std::string> m_keys;
  std::list<std::vector<std::uint8_t>> m_streams;
  std::vector<shell::asset_entry> m_entries;
};
