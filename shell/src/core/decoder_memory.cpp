#include "decoder_memory.h"

#include <cstdlib>

namespace shell {
namespace {

// Each block starts with its size; the header keeps the address the decoder sees aligned as
// malloc's own.
struct alignas(std::max_align_t) block_header {
  std::size_t size;
};

constexpr std::size_t k_largest_kept = 256 * 1024;
constexpr std::size_t k_small = 256;

block_header *header_of(void *address) { return static_cast<block_header *>(address) - 1; }

// A kept block serves a request when it is big enough without wasting more than half of itself.
bool fits(std::size_t block, std::size_t wanted) {
  return block >= wanted && (block <= 2 * wanted || block <= k_small);
}

} // namespace

decoder_memory::~decoder_memory() {
  for (std::size_t i = 0; i < m_count; ++i)
    std::free(m_kept[i].start);
}

BrotliDecoderState *decoder_memory::new_decoder() {
  return BrotliDecoderCreateInstance(&decoder_memory::allocate, &decoder_memory::release, this);
}

void *decoder_memory::allocate(void *self, std::size_t size) {
  auto &memory = *static_cast<decoder_memory *>(self);
  {
    const std::lock_guard lock(memory.m_mutex);
    std::size_t best = memory.m_count;
    for (std::size_t i = 0; i < memory.m_count; ++i) {
      const std::size_t kept = memory.m_kept[i].size;
      if (fits(kept, size) && (best == memory.m_count || kept < memory.m_kept[best].size))
        best = i;
    }
    if (best != memory.m_count) {
      void *start = memory.m_kept[best].start;
      memory.m_kept[best] = memory.m_kept[--memory.m_count];
      return static_cast<block_header *>(start) + 1;
    }
  }
  auto *header = static_cast<block_header *>(std::malloc(sizeof(block_header) + size));
  if (!header)
    return nullptr;
  header->size = size;
  return header + 1;
}

void decoder_memory::release(void *self, void *address) {
  if (!address)
    return;
  auto &memory = *static_cast<decoder_memory *>(self);
  block_header *header = header_of(address);
  if (header->size <= k_largest_kept) {
    const std::lock_guard lock(memory.m_mutex);
    if (memory.m_count < memory.m_kept.size()) {
      memory.m_kept[memory.m_count++] = {header, header->size};
      return;
    }
  }
  std::free(header);
}

} // namespace shell
