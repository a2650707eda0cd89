// Any URL the web view might hand the shell gets a complete answer from the table.
//
// The first input byte picks the table (with or without the document) and whether the URL lies
// under the page origin; the rest is the URL or the path after the origin.

#include "shell/asset_response.h"

#include "asset_fixture.h"
#include "shell/utf8.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view k_origin = "app://localhost";

asset_fixture make_site(bool with_document) {
  asset_fixture site;
  site.file("/Rubik-Bold.woff2", "wOF2 font")
      .file("/about.html", "<p>about \xFF</p>")
      .file("/docs/index.html", "<!-- docs -->")
      .file("/logo.svg", "<svg/>")
      .file("/notes.txt", "notes")
      .stored("/broken.css", {0x1b, 0x03, 0x00});
  if (with_document)
    site.file("/index.html", "<!DOCTYPE html><title>Horalo</title>");
  return site;
}

void require(bool condition) {
  if (!condition)
    __builtin_trap();
}

// nlohmann's encoder refuses invalid UTF-8 on its own, which makes it an independent judge.
bool json_accepts(std::string_view bytes) {
  try {
    (void)nlohmann::json(std::string(bytes)).dump();
    return true;
  } catch (const nlohmann::json::type_error &) {
    return false;
  }
}

void check_utf8_repair(std::string_view bytes) {
  const bool valid = shell::is_valid_utf8(bytes);
  require(valid == json_accepts(bytes));
  const std::string repaired = shell::to_valid_utf8(bytes);
  require(shell::is_valid_utf8(repaired));
  if (valid)
    require(repaired == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const asset_fixture with_document = make_site(true);
  static const asset_fixture without_document = make_site(false);
  if (size == 0)
    return 0;

  const bool has_document = (data[0] & 1) != 0;
  const bool under_origin = (data[0] & 2) != 0;
  const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);
  check_utf8_repair(input);
  const std::string url =
      under_origin ? std::string(k_origin) + std::string(input) : std::string(input);

  const auto &site = has_document ? with_document : without_document;
  const auto response = shell::answer_asset_request(url, k_origin, site.provider());

  require(response.headers.size() == 2);
  require(response.headers[0].first == "Content-Type");
  require(response.headers[0].second == response.content_type);
  require(response.headers[1].first == "Access-Control-Allow-Origin");
  require(response.headers[1].second == k_origin);
  require(!response.content_type.empty());
  if (has_document) {
    require(response.status == 200);
    require(!response.body.empty());
  } else if (response.status == 500) {
    const std::string_view body(reinterpret_cast<const char *>(response.body.data()),
                                response.body.size());
    require(body.starts_with("asset not found: "));
    require(shell::is_valid_utf8(body));
    require(response.content_type == "text/plain");
  } else {
    require(response.status == 200);
  }
  return 0;
}
