#pragma once

#include <string>
#include <string_view>

namespace shell {

// What the engine and the message tell about who sent a bridge call. Nothing here comes from the
// message's own claims but the key, which only the bridge in our top document holds.
struct caller_report {
  std::string_view view_uri; // the address the web view shows, as the engine reports it
  std::string_view key;      // the key the message carried, empty when none
  std::string_view page_key; // the key placed in the bridge of our top document
  bool load_failed;          // the view's current document failed to load after it began to show
};

// "scheme://host[:port]" of an absolute URL, with the scheme and host in lower case; empty when
// the URL has no authority. Any path, query or fragment is ignored, whatever it holds.
std::string origin_of_uri(std::string_view uri);

// The one reading of "our page", in three steps that build on each other.
//
// An address on our origin, spelt exactly as the shell spells it when it loads the page, followed
// by nothing or by any path, query or fragment, whatever it holds. Another spelling is refused
// rather than guessed to be the same place.
bool is_page_address(std::string_view uri, std::string_view page_origin);

// The view shows our page: its address is ours and its document did not fail to load.
bool shows_our_page(std::string_view view_uri, bool load_failed, std::string_view page_origin);

// The caller is the top-level document served from our asset table: the view shows our page and
// the message came through the bridge placed in that document. Subframes, opaque origins and
// documents from elsewhere never hold the key.
bool is_our_document(const caller_report &caller, std::string_view page_origin);

} // namespace shell
