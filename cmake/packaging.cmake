# The Debian package, built with `cpack -G DEB` from the build tree. Run-time dependencies come
# from dpkg-shlibdeps over the installed executable (WebKitGTK 4.1, GTK 3, Brotli and what they
# pull in), so they follow the libraries the build really links.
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

include(CPack)
