/*
 * Checks that looking up a path in an asset table gives back the decompressed bytes of that file,
 * or nothing. The compiled-in table is compared with the page folders on disk, which must be
 * present when the test runs. The other tests build small tables with asset_fixture and take a
 * provider from them, with the fixture kept alive for as long as its provider is used. They cover
 * near-miss keys, empty and large files, damaged streams, and repeated decoding on two threads.
 */
#include "shell/asset_provider.h"

#include "asset_fixture.h"
#include "page_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as empty
// rather than raising an error.
std::vector<std::uint8_t> read_bytes(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of the page folder but its notes (.md), and every place module the build generates,
// is in the compiled-in table under "/" + its relative path, and Get gives back exactly the bytes
// on disk.
TEST(asset_provider, the_compiled_table_gives_back_every_page_file) {
  std::vector<std::string> files_on_disk;
  std::map<std::string, fs::path> paths;
  for (const auto &dir : {fs::path(HORALO_PAGE_DIR), fs::path(HORALO_GENERATED_PAGE_DIR)})
    for (const auto &item : fs::recursive_directory_iterator(dir))
      if (item.is_regular_file() && item.path().extension() != ".partial" &&
          item.path().extension() != ".md") {
        // Keys are relative to the folder being walked and use forward slashes on every platform,
        // so css/a.css becomes "/css/a.css".
        const auto key =
            std::string(1, '/').append(item.path().lexically_relative(dir).generic_string());
        files_on_disk.push_back(key);
        paths[key] = item.path();
      }
  // Directory iteration has no fixed order. Sorting also makes the comparison below require that
  // the table lists its keys in ascending order, with none missing, extra or doubled.
  std::sort(files_on_disk.begin(), files_on_disk.end());
  // Without this, an empty folder and an empty table would agree and the test would pass without
  // checking a file.
  ASSERT_FALSE(files_on_disk.empty());

  const shell::asset_provider assets(horalo::page_assets());
  std::vector<std::string> keys;
  for (const auto &entry : assets.list())
    keys.emplace_back(entry.key);
  EXPECT_EQ(keys, files_on_disk);

  for (const auto &key : files_on_disk) {
    SCOPED_TRACE(key);
    const auto decoded = assets.get(key);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(*decoded == read_bytes(paths[key]));
  }
}

TEST(asset_provider, get_finds_exact_keys_only) {
  asset_fixture table;
  for (const char *key : {"/a", "/b.css", "/c/d.js", "/index.html", "/z"})
    table.file(key, std::string("content of ") + key);
  const auto assets = table.provider();

  for (const auto &entry : assets.list()) {
    SCOPED_TRACE(entry.key);
    const auto decoded = assets.get(entry.key);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()),
              "content of " + std::string(entry.key));
  }
  // These keys probe the edges of the lookup: "/0" sorts before "/a", "/zz" after "/z", and "/c"
  // is only the beginning of "/c/d.js".
  for (const char *key :
       {"", "/", "index.html", "/INDEX.HTML", "/index.htm", "/index.html/", "/0", "/zz", "/c"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(assets.get(key).has_value());
  }
}

TEST(asset_provider, get_gives_back_large_and_empty_files) {
  std::string large;
  // Rows run 0, 7919, 15838 and so on, wrapping at 100003 (row 13 is 2944), so the text does not
  // simply repeat. About 30,000 rows are made, which keeps the product within an int.
  for (int i = 0; large.size() < 300'000; ++i)
    large += "row " + std::to_string(i * 7919 % 100'003) + "\n";
  asset_fixture table;
  table.file("/empty.txt", "").file("/large.txt", large);
  const auto assets = table.provider();

  const auto empty = assets.get("/empty.txt");
  // An empty file is present with no bytes, which must stay distinct from a missing entry.
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  const auto decoded = assets.get("/large.txt");
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(std::string(decoded->begin(), decoded->end()), large);
}

TEST(asset_provider, a_stream_that_does_not_decode_is_a_missing_entry) {
  const auto good = asset_fixture::compress("<!DOCTYPE html><title>Horalo</title>");
  // The whole stream is intact here, so the one extra byte alone must cause the refusal.
  auto trailing = good;
  trailing.push_back(0);
  auto bad_header = good;
  bad_header[0] = 0x11; // a reserved window size
  const struct {
    const char *name;
    std::vector<std::uint8_t> stored;
  } cases[] = {
      {"empty", {}},
      {"truncated to half", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}},
      {"last byte missing", {good.begin(), good.end() - 1}},
      {"trailing garbage", trailing},
      {"reserved window size", bad_header},
      {"not Brotli", {'<', 'h', 't', 'm', 'l', '>'}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    asset_fixture table;
    table.stored("/page.html", c.stored);
    EXPECT_FALSE(table.provider().get("/page.html").has_value());
  }
}

// Decoders reuse each other's working memory: whatever order files are decoded in, on however many
// threads, and after a stream that failed half-way, every file still comes back whole.
TEST(asset_provider, decoding_again_in_any_order_and_on_two_threads_gives_the_same_bytes) {
  const auto text = [](std::size_t size, int seed) {
    std::string out;
    for (int i = 0; out.size() < size; ++i)
      out += "line " + std::to_string((i + seed) * 7919 % 100'003) + "\n";
    return out;
  };
  const std::vector<std::pair<std::string, std::string>> files = {
      {"/a.txt", "tiny"},
      {"/b.html", text(44'000, 1)},
      {"/c.css", text(3'000, 2)},
      {"/d.txt", text(400'000, 3)},
  };
  asset_fixture table;
  for (const auto &[key, content] : files)
    table.file(key, content);
  const auto good = asset_fixture::compress(text(20'000, 4));
  table.stored("/broken", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)});
  const auto assets = table.provider();

  // Each caller passes its own counter, so the threads share no mutable test state and no lock is
  // needed for counting.
  const auto decode_in_turn = [&](shell::asset_provider provider, int rounds, int &mismatches) {
    for (int round = 0; round < rounds; ++round)
      for (std::size_t i = 0; i < files.size(); ++i) {
        // The round number rotates the starting file: round 1 decodes /b.html, /c.css, /d.txt,
        // then /a.txt. The broken stream is tried after each one, so the next good file always
        // follows a failed decode.
        const auto &[key, content] = files[(i + static_cast<std::size_t>(round)) % files.size()];
        const auto decoded = provider.get(key);
        if (!decoded || std::string(decoded->begin(), decoded->end()) != content)
          ++mismatches;
        if (provider.get("/broken"))
          ++mismatches;
      }
  };
  int first = 0;
  int second = 0;
  std::thread other([&] { decode_in_turn(assets, 20, second); });
  decode_in_turn(assets, 20, first);
  // Joining first makes it valid to read `second` on this thread.
  other.join();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);

  // A provider that was handed on by moving still decodes.
  auto handed_on = assets;
  const auto receiver = std::move(handed_on);
  int after_move = 0;
  // Both ends of the move are exercised: the provider that was moved from must still decode too.
  decode_in_turn(handed_on, 1, after_move);
  decode_in_turn(receiver, 1, after_move);
  EXPECT_EQ(after_move, 0);
}

} // namespace
