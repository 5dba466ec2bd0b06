# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 the Imarok authors
# The Debian package that scripts/package builds (cpack -G DEB): everything `cmake --install`
# puts in place, under /usr, with its dependencies found by dpkg-shlibdeps from the shared
# libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME imarok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Imarok developers <imarok@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stamp text and pictures onto images")
set(CPACK_PACKAGE_DESCRIPTION
    "Imarok stamps text and pictures onto an image: a window to compose and preview an ordered layer list, and a headless command line that stamps the list onto whole folders of photos.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libheif is loaded when a HEIC or AVIF input first needs it, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libheif1 (>= 1.15)")
# The fonts the default text layer names.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wqy-microhei)
set(CPACK_STRIP_FILES ON)
include(CPack)
