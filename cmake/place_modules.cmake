# horalo_place_modules(OUTPUT_DIR <dir> CITIES <tsv> ENGLISH_NAMES <tsv> COUNTRY_NAMES <tsv>
#                      ZONE_MOVES <tsv> OUTPUTS_VAR <var>)
# Generates the page's place modules, zone_links.js, zone_abbreviations.js and place_index.js, into <dir> from the
# system's tz database, the city list, its English names and other names of countries, and sets <var> to their paths for the
# asset table.
function(horalo_place_modules)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR;CITIES;ENGLISH_NAMES;COUNTRY_NAMES;ZONE_MOVES;OUTPUTS_VAR" "" ${ARGN})
  if(NOT ARG_OUTPUT_DIR OR NOT ARG_CITIES OR NOT ARG_ENGLISH_NAMES OR NOT ARG_COUNTRY_NAMES
     OR NOT ARG_ZONE_MOVES OR NOT ARG_OUTPUTS_VAR)
    message(FATAL_ERROR
            "horalo_place_modules needs OUTPUT_DIR, CITIES, ENGLISH_NAMES, COUNTRY_NAMES, ZONE_MOVES and OUTPUTS_VAR")
  endif()
  set(zoneinfo ${HORALO_ZONEINFO_DIR})
  set(outputs ${ARG_OUTPUT_DIR}/zone_links.js ${ARG_OUTPUT_DIR}/zone_abbreviations.js
              ${ARG_OUTPUT_DIR}/place_index.js)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND place_gen ${zoneinfo} ${ARG_CITIES} ${ARG_ENGLISH_NAMES} ${ARG_COUNTRY_NAMES} ${ARG_ZONE_MOVES}
            ${ARG_OUTPUT_DIR}
    DEPENDS place_gen ${ARG_CITIES} ${ARG_ENGLISH_NAMES} ${ARG_COUNTRY_NAMES} ${ARG_ZONE_MOVES} ${zoneinfo}/tzdata.zi ${zoneinfo}/zone1970.tab
            ${zoneinfo}/zone.tab ${zoneinfo}/iso3166.tab
    COMMENT "Indexing the tz database's zones and the city list for the page"
    VERBATIM)
  set(${ARG_OUTPUTS_VAR} ${outputs} PARENT_SCOPE)
endfunction()
