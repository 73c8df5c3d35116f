# What `cmake --install` puts where, and the Debian package built from it by CPack.
set(KAROMAT_APP_ID de.karomat.Karomat)

install(TARGETS Karomat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES assets/desktop/${KAROMAT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(assets/desktop/${KAROMAT_APP_ID}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${KAROMAT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KAROMAT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES assets/icon${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${KAROMAT_APP_ID}.png)
endforeach()
set(KAROMAT_GUIDE docs/anleitung.html docs/screenshot.png docs/recorded.png docs/overlay.png docs/sheet.png docs/readout.png docs/training.png
    docs/verlauf.png docs/zettel.png docs/zettel-fortschritt.png docs/kegel.png docs/tische.png)
install(FILES ${KAROMAT_GUIDE} DESTINATION ${KAROMAT_DOCDIR})
# A copy in the build tree, so that help leads to the guide when the program runs from there.
file(COPY ${KAROMAT_GUIDE} DESTINATION ${CMAKE_CURRENT_BINARY_DIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karomat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Karomat <karomat@karomat.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study cushion shots for carom and five-pins billiards")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "study cushion shots for carom and five-pins billiards
 Karomat shows a billiards table with its diamond scales. Place three balls and five pins,
 record the ball's path as two to five straight segments and keep it under a name with a
 short description; a two-armed protractor measures angles and can be laid over the table.
 The interface is German.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name: the window system plugin, the interface font, Qt's German
# button texts, Qt's SQLite driver for the practice log.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, qt6-translations-l10n, libqt6sql6-sqlite")
# The help box hands the player guide to xdg-open; without it the box shows the guide's path.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# Debian's machine-readable copyright file, its license text taken from LICENSE: paragraphs
# indented by one space, empty lines written as " .".
file(READ LICENSE KAROMAT_LICENSE_TEXT)
string(FIND "${KAROMAT_LICENSE_TEXT}" "Permission is hereby granted" licenseStart)
string(SUBSTRING "${KAROMAT_LICENSE_TEXT}" ${licenseStart} -1 KAROMAT_LICENSE_TEXT)
string(STRIP "${KAROMAT_LICENSE_TEXT}" KAROMAT_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" KAROMAT_LICENSE_TEXT "${KAROMAT_LICENSE_TEXT}")
string(REPLACE "\n" "\n " KAROMAT_LICENSE_TEXT " ${KAROMAT_LICENSE_TEXT}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
configure_file(assets/debian/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${KAROMAT_DOCDIR})
include(CPack)
