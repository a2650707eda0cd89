#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace horalo::search {

// JavaScriptCore's GLib API evaluates classic scripts only, so each of the page's ES modules runs
// as a classic script that keeps its own scope: its import lines read from, and its exports go
// into, the global `horaloModules` under the module's file name. Only the import and export lines
// are rewritten; any form of them this does not know gives nothing, rather than a script that
// would mean something else.
// page/core/README.md says what a shared module may use.
std::optional<std::string> classic_script(std::string_view file_name, std::string_view source);

// The value text of a module that may be only `export default` of a JSON value, as the place
// index is: the engine reads JSON far more cheaply than a script of the same size. Nothing for a
// module of another shape; whether the text really is JSON is the engine's to tell.
std::optional<std::string> data_module_json(std::string_view source);

} // namespace horalo::search
