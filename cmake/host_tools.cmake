# A cross build runs the build-time generators of a native build of the same tree
# (scripts/build-windows makes it in build-windows/host-tools). They keep their target names, so
# the functions that call them work unchanged.
set(HORALO_HOST_TOOLS_DIR "" CACHE PATH "Build tree of a native build that holds the generators")
if(NOT HORALO_HOST_TOOLS_DIR)
  message(FATAL_ERROR "a cross build needs HORALO_HOST_TOOLS_DIR: scripts/build-windows sets it")
endif()
foreach(tool asset_gen icon_gen place_gen)
  file(GLOB_RECURSE found LIST_DIRECTORIES false "${HORALO_HOST_TOOLS_DIR}/tools/*/${tool}")
  if(NOT found)
    message(FATAL_ERROR "${tool} is not built in ${HORALO_HOST_TOOLS_DIR}")
  endif()
  list(GET found 0 location)
  add_executable(${tool} IMPORTED GLOBAL)
  # The generators run on the build machine itself, never under the emulator.
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${location} CROSSCOMPILING_EMULATOR "")
endforeach()
# The build machine's tz database, which the place generator reads as the native build does.
set(HORALO_ZONEINFO_DIR /usr/share/zoneinfo CACHE PATH "The system's compiled time-zone files")
