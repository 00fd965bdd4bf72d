# `make package`: a Debian package of the desktop application (cpack -G DEB in build/host).
install(TARGETS ostrel RUNTIME DESTINATION bin)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/platform/gtk/ostrel.desktop" DESTINATION share/applications)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/../assets/public/icon.svg"
        DESTINATION share/icons/hicolor/scalable/apps RENAME ostrel.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Ostrel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Application HACCP pour la gestion de la sécurité alimentaire")
set(CPACK_PACKAGE_DESCRIPTION
    "Registres HACCP quotidiens d'un petit commerce alimentaire : températures, huiles de friture, refroidissements, cuissons, réceptions, traçabilité, rapports PDF et sauvegardes.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Équipe Ostrel <ostrel@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Exact library dependencies (GTK 3, WebKitGTK 4.1, SQLite, Brotli …) from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Sound of the cooling alarm and the camera (GStreamer), links opened in the browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, xdg-utils")
include(CPack)
