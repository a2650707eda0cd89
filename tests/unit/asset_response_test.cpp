/*
 * Checks how a request URL becomes a complete response: status, body, content type and headers.
 * Most tests build a table with asset_fixture, pass a URL, the page origin and a provider to
 * answer_asset_request, and compare the result with the stored text; the last one does the same
 * with the compiled-in page and the files on disk. A request that finds no entry gets /index.html
 * with status 200, and only a table without that document produces a 500.
 */
#include "shell/asset_response.h"

#include "asset_fixture.h"
#include "page_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view k_origin = "app://localhost";

// The bodies in this group all differ, so comparing the body alone shows which entry answered a
// request.
const std::string k_document =
    "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Horalo</title></head><body></body></html>\n";
const std::string k_bold_font = std::string("wOF2") + "bold font tables";
const std::string k_light_font = std::string("wOF2") + "light font tables";
const std::string k_about_page = "  \n<!-- about --><p>About</p>";
const std::string k_docs_index = "<p>docs</p>";
const std::string k_notes = "plain notes";
const std::string k_script = "export const x = 1;";
const std::string k_styles = "body { margin: 0 }";
const std::string k_logo = "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>";
const std::string k_hash_notes = "notes with a hash sign in their name";
const std::string k_bare_font = "wOF2";

// Half of a Brotli stream does not decode, which gives the table an entry whose key exists but
// whose content cannot be served.
std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> stream) {
  stream.resize(stream.size() / 2);
  return stream;
}

// The shape of the shipped page plus entries that exercise every resolution step.
asset_fixture site_fixture() {
  // The fixture cannot be copied, since copied entries would still point into the first fixture's
  // lists. Returning it by value works because moving a std::list keeps its elements at their
  // addresses.
  asset_fixture site;
  site.file("/index.html", k_document)
      .file("/Rubik-Bold.woff2", k_bold_font)
      .file("/Rubik-Light.woff2", k_light_font)
      .file("/about.html", k_about_page)
      .file("/docs/index.html", k_docs_index)
      .file("/notes.txt", k_notes)
      .file("/app.js", k_script)
      .file("/styles.css", k_styles)
      .file("/logo.svg", k_logo)
      .file("/notes#1.txt", k_hash_notes)
      .file("/bare.woff2", k_bare_font)
      .stored("/broken.css", truncated(asset_fixture::compress(std::string(4000, 'x') + k_styles)));
  return site;
}

std::string text_of(const std::vector<std::uint8_t> &bytes) { return {bytes.begin(), bytes.end()}; }

std::string url(std::string_view path) { return std::string(k_origin) + std::string(path); }

// The vectors are compared whole, so the order of the two headers and the absence of a third are
// checked as well. The type must agree in both places it appears, the content_type field and the
// header.
void expect_headers(const shell::asset_response &response, std::string_view content_type) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Content-Type", std::string(content_type)},
      {"Access-Control-Allow-Origin", std::string(k_origin)}};
  EXPECT_EQ(response.content_type, content_type);
  EXPECT_EQ(response.headers, expected);
}

// body is a reference to one of the constants above, which live as long as the program; url is
// built for each case and so is owned.
struct served_case {
  const char *name;
  std::string url;
  const std::string &body;
  std::string_view content_type;
};

TEST(asset_response, every_address_is_answered_from_the_table) {
  const auto site = site_fixture();
  const auto assets = site.provider();
  // The query and fragment are cut before percent escapes are decoded: /notes%231.txt keeps its
  // escaped sign through the cut and then finds /notes#1.txt, while /notes.txt%23x looks for
  // /notes.txt#x and misses. A path can also be completed: /about finds /about.html and /docs
  // finds /docs/index.html. A dot-dot segment is not resolved: /docs/../Rubik-Bold.woff2 gets the
  // document, not the font it would reach if the segments were collapsed.
  const served_case cases[] = {
      {"origin without a slash", std::string(k_origin), k_document, "text/html"},
      {"origin root", url("/"), k_document, "text/html"},
      {"document by name", url("/index.html"), k_document, "text/html"},
      {"document without extension", url("/index"), k_document, "text/html"},
      {"query is cut", url("/Rubik-Bold.woff2?v=2"), k_bold_font, "application/font-woff"},
      {"fragment is cut", url("/Rubik-Bold.woff2#x"), k_bold_font, "application/font-woff"},
      {"query before a fragment", url("/Rubik-Light.woff2?a#b?c"), k_light_font,
       "application/font-woff"},
      {"one trailing slash is removed", url("/Rubik-Bold.woff2/"), k_bold_font,
       "application/font-woff"},
      {"percent escapes are decoded", url("/Rubik%2DBold.woff2"), k_bold_font,
       "application/font-woff"},
      {"keys are case-sensitive", url("/rubik-bold.woff2"), k_document, "text/html"},
      {"recognised body outranks the extension", url("/missing.css"), k_document, "text/html"},
      {"a missing picture gets the document as HTML", url("/missing.svg"), k_document, "text/html"},
      {"a missing script gets the document as HTML", url("/missing.js"), k_document, "text/html"},
      {"escaped slash at the end of a file", url("/notes.txt%2F"), k_notes, "text/plain"},
      {"escaped slash at the end of a folder", url("/docs%2F"), k_docs_index, "text/html"},
      {"escaped hash sign is part of the name", url("/notes%231.txt"), k_hash_notes, "text/plain"},
      {"escaped hash sign is no fragment", url("/notes.txt%23x"), k_document, "text/html"},
      {"a body of just the signature is a font", url("/bare.woff2"), k_bare_font,
       "application/font-woff"},
      {"touch icon gets the document", url("/appicon.png"), k_document, "text/html"},
      {"icon gets the document", url("/icon.ico"), k_document, "text/html"},
      {"page without extension", url("/about"), k_about_page, "text/html"},
      {"folder index", url("/docs"), k_docs_index, "text/html"},
      {"folder index with slash", url("/docs/"), k_docs_index, "text/html"},
      {"unrecognised body goes by extension", url("/notes.txt"), k_notes, "text/plain"},
      {"script", url("/app.js"), k_script, "text/javascript"},
      {"style sheet", url("/styles.css"), k_styles, "text/css"},
      {"svg file", url("/logo.svg"), k_logo, "image/svg+xml"},
      {"stream that does not decode falls through", url("/broken.css"), k_document, "text/html"},
      {"dot and empty segments are dropped", url("//./Rubik-Bold.woff2"), k_bold_font,
       "application/font-woff"},
      {"backslashes separate segments", url("/docs\\index.html"), k_docs_index, "text/html"},
      {"escaped backslash separates segments", url("/docs%5Cindex.html"), k_docs_index,
       "text/html"},
      {"dot-dot never climbs out", url("/docs/../Rubik-Bold.woff2"), k_document, "text/html"},
      {"escaped dot-dot never climbs out", url("/..%2F..%2Fetc%2Fpasswd"), k_document, "text/html"},
      {"invalid UTF-8 escapes", url("/%FF%C0%AF.css"), k_document, "text/html"},
      {"another origin asks for nothing", "https://example.com/Rubik-Bold.woff2", k_document,
       "text/html"},
      {"origin as a prefix of another host", url(".evil/Rubik-Bold.woff2"), k_document,
       "text/html"},
      {"100 KB path", url("/" + std::string(100 * 1024, 'a') + ".js"), k_document, "text/html"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto response = shell::answer_asset_request(c.url, k_origin, assets);
    // Misses also expect 200 here, because the fixture holds /index.html to fall back on.
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(text_of(response.body), c.body);
    expect_headers(response, c.content_type);
  }
}

TEST(asset_response, html_is_served_as_valid_utf8_and_other_files_byte_for_byte) {
  const std::string broken_text = "<p>caf\xE9 \xF0\x9F</p>";
  asset_fixture site;
  site.file("/index.html", k_document)
      .file("/cafe.html", broken_text)
      .file("/raw.bin", broken_text);
  const auto assets = site.provider();

  const auto page = shell::answer_asset_request(url("/cafe"), k_origin, assets);
  // Two replacement characters are expected, not three: E9 cannot be followed by a space and
  // counts as one error, and the cut-off sequence F0 9F is replaced as a unit.
  EXPECT_EQ(text_of(page.body), "<p>caf\xEF\xBF\xBD \xEF\xBF\xBD</p>");
  EXPECT_EQ(page.content_type, "text/html");

  // This body is served as text/html too, yet keeps its invalid bytes, so the content type alone
  // does not trigger the repair.
  const auto raw = shell::answer_asset_request(url("/raw.bin"), k_origin, assets);
  EXPECT_EQ(text_of(raw.body), broken_text);
  EXPECT_EQ(raw.content_type, "text/html"); // "<p>" is recognised before the extension
}

TEST(asset_response, without_a_document_a_miss_is_a_readable_500) {
  asset_fixture site;
  site.file("/styles.css", k_styles);
  const auto assets = site.provider();
  // The message names the path without its leading slash and without the query. The root and a
  // foreign origin both report index.html, the entry they end up asking for. The backslash case
  // keeps its spelling, although backslashes separate segments when a key is looked up.
  const struct {
    const char *name;
    std::string url;
    std::string body;
  } cases[] = {
      {"missing file", url("/missing.css?v=1"), "asset not found: missing.css"},
      {"root", url("/"), "asset not found: index.html"},
      {"another origin", "https://example.com/styles.css", "asset not found: index.html"},
      {"invalid UTF-8 shown replaced", url("/%FFx"), "asset not found: \xEF\xBF\xBDx"},
      {"the request path, not the key", url("/a\\.\\b"), "asset not found: a\\.\\b"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto response = shell::answer_asset_request(c.url, k_origin, assets);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(text_of(response.body), c.body);
    expect_headers(response, "text/plain");
  }
}

TEST(asset_response, the_origin_header_follows_the_origin_served) {
  asset_fixture site;
  site.file("/index.html", k_document);
  // There is no entry for /x, so the fallback document has to carry the given origin as well.
  const auto response = shell::answer_asset_request("http://horalo.localhost/x",
                                                    "http://horalo.localhost", site.provider());
  EXPECT_EQ(response.status, 200);
  // Spelled out here because expect_headers compares with k_origin, which is not the origin of
  // this request.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Content-Type", "text/html"}, {"Access-Control-Allow-Origin", "http://horalo.localhost"}};
  EXPECT_EQ(response.headers, expected);
}

std::string read_page_file(std::string_view key) {
  // The leading slash has to go: appending a path that starts with one would replace the page
  // folder instead of extending it. A file that cannot be opened reads as an empty string, so
  // callers must not take an empty result for real content.
  std::ifstream in(std::filesystem::path(HORALO_PAGE_DIR) / std::filesystem::path(key.substr(1)),
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the web view asks of the shipped page: the document at the root, the fonts beside it, and
// the icon links, which get the document.
TEST(asset_response, the_shipped_page_answers_its_own_addresses) {
  const shell::asset_provider assets(horalo::page_assets());
  const std::string document = read_page_file("/index.html");
  ASSERT_FALSE(document.empty()) << "page/index.html is missing";
  for (const auto *path : {"/", "/index.html", "/appicon.png", "/icon.ico"}) {
    SCOPED_TRACE(path);
    const auto response = shell::answer_asset_request(url(path), k_origin, assets);
    EXPECT_EQ(response.status, 200);
    // HTML is repaired to valid UTF-8 on its way out, so this equality also requires the document
    // on disk to be valid UTF-8.
    EXPECT_EQ(text_of(response.body), document);
    expect_headers(response, "text/html");
  }
  for (const auto &entry : assets.list()) {
    if (!entry.key.ends_with(".woff2"))
      continue;
    SCOPED_TRACE(entry.key);
    const auto response = shell::answer_asset_request(url(entry.key), k_origin, assets);
    EXPECT_EQ(response.status, 200);
    // The expected bytes come from the page folder only, so a font among the generated files would
    // fail here.
    EXPECT_EQ(text_of(response.body), read_page_file(entry.key));
    expect_headers(response, "application/font-woff");
  }
}

} // namespace
