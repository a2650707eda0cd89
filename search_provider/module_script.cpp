/*
 * Rewrites ES module text line by line into a classic script, or cuts the JSON value out of a data
 * module. Imports become const bindings read from horaloModules, exports lose their keyword and
 * are gathered into a frozen object stored there at the end. A module therefore has to run after
 * those it imports, and importers see the values its exports had when it finished.
 */
#include "module_script.h"

#include <regex>
#include <vector>

namespace horalo::search {
namespace {

// The import patterns want the whole statement on one line, with single quotes, a ./ path and a
// closing semicolon.
const std::regex k_named_import(R"(^import\s*\{([^}]*)\}\s*from\s*'\./([A-Za-z0-9_]+\.js)';\s*$)");
const std::regex
    k_default_import(R"(^import\s+([A-Za-z_$][\w$]*)\s+from\s*'\./([A-Za-z0-9_]+\.js)';\s*$)");
const std::regex k_namespace_import(
    R"(^import\s*\*\s*as\s+([A-Za-z_$][\w$]*)\s+from\s*'\./([A-Za-z0-9_]+\.js)';\s*$)");
const std::regex k_declaration(
    R"(^export\s+((?:async\s+)?function\*?|const|let|class)\s+([A-Za-z_$][\w$]*)(.*)$)");
const std::regex k_default_export(R"(^export\s+default\s+(.*)$)");
const std::regex k_import_name(R"(^\s*([A-Za-z_$][\w$]*)(?:\s+as\s+([A-Za-z_$][\w$]*))?\s*$)");

// The name goes between the quotes unescaped, so it must contain no quote or backslash.
std::string module_ref(const std::string &file) { return "horaloModules['" + file + "']"; }

// "{ a, b as c }" -> "{ a, b: c }", or nothing for a list this does not read.
std::optional<std::string> binding_list(const std::string &names) {
  std::string out = "{ ";
  std::size_t start = 0;
  bool first = true;
  // With <=, the piece after the last comma is visited too; it may be empty, as in an empty list
  // or after a trailing comma, and is then skipped.
  while (start <= names.size()) {
    std::size_t comma = names.find(',', start);
    if (comma == std::string::npos)
      comma = names.size();
    const std::string part = names.substr(start, comma - start);
    start = comma + 1;
    if (part.find_first_not_of(" \t") == std::string::npos)
      continue;
    std::smatch match;
    if (!std::regex_match(part, match, k_import_name))
      return std::nullopt;
    out += (first ? "" : ", ") + match[1].str();
    // For " a, b as c " the first name stays a and the second becomes b: c, the renaming form of
    // destructuring.
    if (match[2].matched)
      out += ": " + match[2].str();
    first = false;
  }
  return out + " }";
}

} // namespace

std::optional<std::string> classic_script(std::string_view file_name, std::string_view source) {
  const std::string file(file_name);
  std::string body;
  std::vector<std::string> exported;
  bool has_default = false;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos)
      end = source.size();
    const std::string line(source.substr(start, end - start));
    start = end + 1;
    std::smatch match;
    // Only the first column is looked at. A line such as important(); also starts with import, so
    // it passes through unchanged below unless import is followed by a blank, brace or star.
    if (line.starts_with("import")) {
      if (std::regex_match(line, match, k_named_import)) {
        const auto bindings = binding_list(match[1].str());
        if (!bindings)
          return std::nullopt;
        // import { a, b as c } from './x.js'; becomes const { a, b: c } = horaloModules['x.js'];
        body += "const " + *bindings + " = " + module_ref(match[2].str()) + ";\n";
      } else if (std::regex_match(line, match, k_default_import)) {
        body += "const " + match[1].str() + " = " + module_ref(match[2].str()) + ".default;\n";
      } else if (std::regex_match(line, match, k_namespace_import)) {
        body += "const " + match[1].str() + " = " + module_ref(match[2].str()) + ";\n";
      } else if (line.starts_with("import ") || line.starts_with("import{") ||
                 line.starts_with("import*")) {
        return std::nullopt;
      } else {
        body += line + "\n";
      }
    } else if (line.starts_with("export ") || line.starts_with("export{") ||
               line.starts_with("export*")) {
      // export const n = 1; becomes const n = 1; and n joins the exported names. The rest of a
      // longer declaration follows on its own lines, unchanged.
      if (std::regex_match(line, match, k_declaration)) {
        exported.push_back(match[2].str());
        body += match[1].str() + " " + match[2].str() + match[3].str() + "\n";
      } else if (std::regex_match(line, match, k_default_export)) {
        // Each default export would declare moduleDefault, so a second one is refused.
        if (has_default)
          return std::nullopt;
        has_default = true;
        body += "const moduleDefault = " + match[1].str() + "\n";
      } else {
        return std::nullopt;
      }
    } else if (line.starts_with("var ")) {
      // A block would leave a module's own var to the global scope.
      return std::nullopt;
    } else {
      body += line + "\n";
    }
  }
  // A default and two names a and b give { default: moduleDefault, a, b, }; the trailing comma is
  // valid in an object literal.
  std::string exports = "{";
  if (has_default)
    exports += " default: moduleDefault,";
  for (const auto &name : exported)
    exports += " " + name + ",";
  exports += " }";
  // A block, not a function: the engine would read a function's body twice, once to check it and
  // once to run it. The table of modules is a plain property of the global object, not a var, so
  // that it can be deleted once the answers have taken what they use.
  return "'use strict';\nglobalThis.horaloModules ||= Object.create(null);\n{\n" + body +
         module_ref(file) + " = Object.freeze(" + exports + ");\n}\n";
}

std::optional<std::string> data_module_json(std::string_view source) {
  constexpr std::string_view lead = "export default ";
  if (!source.starts_with(lead))
    return std::nullopt;
  source.remove_prefix(lead.size());
  // Checked before source[0] is read, since nothing may be left after the prefix.
  const std::size_t last = source.find_last_not_of(" \t\r\n");
  if (last == std::string_view::npos || source[last] != ';' ||
      (source[0] != '{' && source[0] != '['))
    return std::nullopt;
  // last is the index of the semicolon, which is left out: export default {"a":1}; yields {"a":1}.
  return std::string(source.substr(0, last));
}

} // namespace horalo::search
