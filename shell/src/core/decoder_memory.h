#pragma once

#include <brotli/decode.h>

#include <array>
#include <cstddef>
#include <mutex>

namespace shell {

// Working memory for Brotli decoders, kept between decodes. A decoder takes its window and tables
// from here and gives them back when destroyed, so decoding the same files again costs no trip to
// the heap: in a small process glibc would otherwise hand a freed window back to the kernel and
// fault it in again on the next decode. Only a few blocks of moderate size are kept.
class decoder_memory {
public:
  decoder_memory() = default;
  ~decoder_memory();
  decoder_memory(const decoder_memory &) = delete;
  decoder_memory &operator=(const decoder_memory &) = delete;

  // A decoder drawing on this memory, or null when none can be made; destroy it before this object.
  BrotliDecoderState *new_decoder();

private:
  struct kept_block {
    void *start = nullptr;
    std::size_t size = 0;
  };

  static void *allocate(void *self, std::size_t size);
  static void release(void *self, void *address);

  std::mutex m_mutex;
  std::array<kept_block, 16> m_kept{};
  std::size_t m_count = 0;
};

} // namespace shell
