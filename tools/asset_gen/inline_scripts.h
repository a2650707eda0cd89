#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text of every inline script of an HTML document (a <script> element without a src
// attribute), exactly as the browser hashes it: the bytes between the start tag and "</script".
std::vector<std::string_view> inline_scripts(std::string_view html);

// The values of every event handler attribute (onclick="...", in double or single quotes).
std::vector<std::string_view> event_handler_attributes(std::string_view html);

// The content-security-policy source for a script's text: "'sha256-" + base64 digest + "'".
std::string script_hash_source(std::string_view script);
