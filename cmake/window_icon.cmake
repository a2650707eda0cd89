# The application icon: data/icons/horalo.svg is its only source. Every raster form (the window
# icon compiled into the executable, icons/icon.ico for the Windows resources, the hicolor PNGs)
# is rendered from it at build time into the build tree.
find_program(HORALO_RSVG_CONVERT rsvg-convert REQUIRED)

# horalo_icon_png(OUTPUT <png> SVG <svg> SIZE <pixels>): a square PNG of the SVG.
function(horalo_icon_png)
  cmake_parse_arguments(ARG "" "OUTPUT;SVG;SIZE" "" ${ARGN})
  get_filename_component(dir ${ARG_OUTPUT} DIRECTORY)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${HORALO_RSVG_CONVERT} --width ${ARG_SIZE} --height ${ARG_SIZE} --format png
            --output ${ARG_OUTPUT} ${ARG_SVG}
    DEPENDS ${ARG_SVG}
    COMMENT "Rendering ${ARG_SIZE} x ${ARG_SIZE} icon"
    VERBATIM)
endfunction()

# horalo_window_icon(OUTPUT <cpp> SVG <svg>): renders the SVG to a 250 x 250 PNG, wraps it as the
# one entry of ${PROJECT_BINARY_DIR}/icons/icon.ico and decodes that entry into <cpp>, which
# defines horalo::default_window_icon() over 250,000 bytes of straight RGBA in read-only data.
function(horalo_window_icon)
  cmake_parse_arguments(ARG "" "OUTPUT;SVG" "" ${ARGN})
  get_filename_component(dir ${ARG_OUTPUT} DIRECTORY)
  set(png ${dir}/window_icon_250.png)
  set(ico ${PROJECT_BINARY_DIR}/icons/icon.ico)
  horalo_icon_png(OUTPUT ${png} SVG ${ARG_SVG} SIZE 250)
  add_custom_command(
    OUTPUT ${ico}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
    COMMAND icon_gen ico ${png} ${ico}
    DEPENDS ${png} icon_gen
    COMMENT "Writing icons/icon.ico"
    VERBATIM)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND icon_gen rgba ${ico} ${ARG_OUTPUT}
    DEPENDS ${ico} icon_gen
    COMMENT "Generating the default window icon"
    VERBATIM)
endfunction()
