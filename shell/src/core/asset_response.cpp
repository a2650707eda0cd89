#include "shell/asset_response.h"

#include "content_type.h"
#include "request_path.h"
#include "shell/utf8.h"

#include <array>
#include <optional>

namespace shell {
namespace {

constexpr std::string_view k_fallback_key = "/index.html";

struct resolved_asset {
  std::string key;
  std::vector<std::uint8_t> body;
};

// The first of: the path itself, the path as an HTML page, the path as a folder with an index,
// and the document. An entry whose stream does not decode counts as missing.
std::optional<resolved_asset> resolve(const std::string &request_path,
                                      const asset_provider &assets) {
  const std::array<std::string, 4> keys = {
      asset_key_of(request_path), asset_key_of(request_path + ".html"),
      asset_key_of(request_path + "/index.html"), std::string(k_fallback_key)};
  for (const auto &key : keys)
    if (auto body = assets.get(key))
      return resolved_asset{key, std::move(*body)};
  return std::nullopt;
}

std::string_view as_text(const std::vector<std::uint8_t> &bytes) noexcept {
  return {reinterpret_cast<const char *>(bytes.data()), bytes.size()};
}

asset_response make_response(int status, std::string_view content_type, std::string_view origin,
                             std::vector<std::uint8_t> body) {
  asset_response response;
  response.status = status;
  response.content_type = content_type;
  response.headers = {{"Content-Type", std::string(content_type)},
                      {"Access-Control-Allow-Origin", std::string(origin)}};
  response.body = std::move(body);
  return response;
}

} // namespace

asset_response answer_asset_request(std::string_view url, std::string_view origin,
                                    const asset_provider &assets) {
  const std::string request_path = request_path_of(url, origin);
  auto resolved = resolve(request_path, assets);
  if (!resolved) {
    const std::string text = "asset not found: " + request_path;
    return make_response(500, "text/plain", origin, {text.begin(), text.end()});
  }

  auto &body = resolved->body;
  if (resolved->key.ends_with(".html") && !is_valid_utf8(as_text(body))) {
    const std::string repaired = to_valid_utf8(as_text(body));
    body.assign(repaired.begin(), repaired.end());
  }
  // The type describes the file served, so a miss that falls back to the document is HTML.
  const auto content_type = content_type_of(resolved->key, body);
  return make_response(200, content_type, origin, std::move(body));
}

} // namespace shell
