# horalo_asset_table(OUTPUT <cpp> PAGE_DIR <dir> [GENERATED_DIR <dir> GENERATED <file>...])
# Generates <cpp>, defining horalo::page_assets() over every file below PAGE_DIR but its notes
# (*.md), keyed "/" + relative path, one Brotli stream each, and each GENERATED file of the build
# tree, keyed "/" + its path relative to GENERATED_DIR. The file list is globbed at configure time and re-checked on every
# build, so adding, removing or changing a page file regenerates the table.
function(horalo_asset_table)
  cmake_parse_arguments(ARG "" "OUTPUT;PAGE_DIR;GENERATED_DIR" "GENERATED" ${ARGN})
  if(NOT ARG_OUTPUT OR NOT ARG_PAGE_DIR)
    message(FATAL_ERROR "horalo_asset_table needs OUTPUT and PAGE_DIR")
  endif()
  if(ARG_GENERATED AND NOT ARG_GENERATED_DIR)
    message(FATAL_ERROR "horalo_asset_table needs GENERATED_DIR for GENERATED files")
  endif()

  file(GLOB_RECURSE page_files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${ARG_PAGE_DIR}/*")
  list(SORT page_files)

  # A file removed from the page leaves no newer input behind, so the list itself is an input:
  # it is rewritten only when its content changes.
  set(list_file "${ARG_OUTPUT}.files")
  string(JOIN "\n" listing ${page_files})
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(WRITE "${list_file}" "${listing}")
  endif()

  add_custom_command(
    OUTPUT "${ARG_OUTPUT}"
    COMMAND asset_gen "${ARG_PAGE_DIR}" "${ARG_OUTPUT}" ${ARG_GENERATED_DIR} ${ARG_GENERATED}
    DEPENDS asset_gen "${list_file}" ${page_files} ${ARG_GENERATED}
    COMMENT "Compressing the page into the asset table"
    VERBATIM)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/place_modules.cmake)

# horalo_page_asset_table(OUTPUT <cpp>)
# The whole page as Horalo ships it: page/, the place modules generated from the tz database and
# data/cities into <build>/host/generated/page/core beside the shared modules that import them, and
# the table of input limits' module. Both platforms' hosts compile the same table.
function(horalo_page_asset_table)
  cmake_parse_arguments(ARG "" "OUTPUT" "" ${ARGN})
  if(NOT ARG_OUTPUT)
    message(FATAL_ERROR "horalo_page_asset_table needs OUTPUT")
  endif()
  set(generated_page ${PROJECT_BINARY_DIR}/host/generated/page)
  set(cities ${PROJECT_SOURCE_DIR}/data/cities)
  horalo_place_modules(OUTPUT_DIR ${generated_page}/core
                       CITIES ${cities}/cities15000.tsv
                       ENGLISH_NAMES ${cities}/english_names.tsv
                       COUNTRY_NAMES ${cities}/country_names.tsv
                       ZONE_MOVES ${cities}/zone_moves.tsv
                       OUTPUTS_VAR place_modules)
  get_property(input_limits_module GLOBAL PROPERTY HORALO_INPUT_LIMITS_MODULE)
  horalo_asset_table(OUTPUT ${ARG_OUTPUT} PAGE_DIR ${PROJECT_SOURCE_DIR}/page
                     GENERATED_DIR ${generated_page}
                     GENERATED ${place_modules} ${input_limits_module})
endfunction()
