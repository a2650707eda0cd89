# Writes a header with each text file as an inline constexpr std::string_view, named after the
# file (bridge.js -> bridge_js). Regenerated when a file changes.
function(embed_text_files target header)
  cmake_parse_arguments(ARG "" "NAMESPACE" "FILES" ${ARGN})
  set(inputs "")
  foreach(file ${ARG_FILES})
    list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DHEADER=${header} -DNAMESPACE=${ARG_NAMESPACE}
            "-DFILES=${inputs}" -P ${PROJECT_SOURCE_DIR}/cmake/embed_text_run.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/embed_text_run.cmake
    COMMENT "Embedding page scripts"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${header})
endfunction()
