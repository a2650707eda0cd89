# Script mode: HEADER, NAMESPACE and FILES come from the command line.
set(out "#pragma once\n\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n\n")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  string(MAKE_C_IDENTIFIER ${name} ident)
  file(READ ${file} text)
  # A raw string literal keeps the script byte for byte; the delimiter never occurs in our scripts.
  string(APPEND out "inline constexpr std::string_view ${ident} = R\"js_text(${text})js_text\";\n\n")
endforeach()
string(APPEND out "} // namespace ${NAMESPACE}\n")
file(WRITE ${HEADER} "${out}")
