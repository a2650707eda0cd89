# The Debian package, built with `cpack -G DEB` from the build tree. Run-time dependencies come
# from dpkg-shlibdeps over the installed executables (WebKitGTK 4.1, GTK 3, Brotli, ICU and what
# they pull in), so they follow the libraries the build really links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horalo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Horalo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "World clock and time-zone converter")
set(CPACK_PACKAGE_DESCRIPTION
    "Horalo shows the time in every time zone beside your own. Drag across the\n\
large time to move every clock together, search zones, pin them to the top,\n\
give them labels, copy a two-zone comparison or float small clocks over the list.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://horalo.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Horalo developers <maintainers@horalo.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# genrb compiles the converted zone rules when tzdata changes (the trigger below).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "icu-devtools")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tzdata")

# A trigger on the system's zoneinfo folder: whenever a package (tzdata) changes it, postinst
# converts the zone rules again. The paths are those inside the package's /usr prefix.
get_target_property(converter_install_dir zoneinfo_gen CONVERTER_INSTALL_DIR)
get_target_property(zone_rules_install_dir horalo_zone_rules_data ZONE_RULES_INSTALL_DIR)
set(converter ${CPACK_PACKAGING_INSTALL_PREFIX}/${converter_install_dir}/zoneinfo_gen)
set(zone_rules_dir ${CPACK_PACKAGING_INSTALL_PREFIX}/${zone_rules_install_dir})
set(zoneinfo_dir ${HORALO_ZONEINFO_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb/postinst.in ${PROJECT_BINARY_DIR}/deb/postinst @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/deb/triggers.in ${PROJECT_BINARY_DIR}/deb/triggers @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/deb/postinst
                                       ${PROJECT_BINARY_DIR}/deb/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
