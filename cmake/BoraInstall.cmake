# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian package made from it (scripts/package.sh).
#   bin/bora                         the launcher: makes and enters the data folder, starts the program
#   libexec/bora/bora                the program (dialogs and bitmaps are compiled into it)
#   share/bora/fatturapa/            the official electronic-invoice schema (unchanged), which the
#                                    program finds from its own place to validate every file it writes
#   share/applications, share/metainfo, share/icons/hicolor   the desktop entry, AppStream data, icon
#   share/man/man1/bora.1.gz, share/doc/bora/{copyright,changelog.gz}
# Every path is relative to the install prefix: nothing of the build tree is compiled in, and the
# launcher finds the program from its own place.
include(GNUInstallDirs)

set(BORA_APP_ID it.bora.Bora)
set(BORA_PACKAGE_MAINTAINER "The BORA developers <bora@example.org>" CACHE STRING
  "Maintainer of the Debian package (name <address>)")
set(BORA_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/bora)
set(BORA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/bora)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS bora RUNTIME DESTINATION ${BORA_PROGRAM_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/fatturapa/ DESTINATION ${BORA_DATA_DIR}/fatturapa)
# The program finds its shared data by this path relative to its own folder.
file(RELATIVE_PATH BORA_DATA_FROM_PROGRAM
  ${CMAKE_INSTALL_PREFIX}/${BORA_PROGRAM_DIR} ${CMAKE_INSTALL_PREFIX}/${BORA_DATA_DIR})
target_compile_definitions(bora_app_einvoice PRIVATE BORA_DATA_FROM_PROGRAM="${BORA_DATA_FROM_PROGRAM}")

file(RELATIVE_PATH BORA_PROGRAM_FROM_LAUNCHER
  ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${BORA_PROGRAM_DIR}/bora)
configure_file(${packaging}/bora.sh.in ${PROJECT_BINARY_DIR}/packaging/bora @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/bora DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${packaging}/${BORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${BORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/${BORA_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  FILES_MATCHING PATTERN "*.png")

# The manual page and the change log are installed compressed, as Debian keeps them; -n leaves
# the time out of the gzip header so that two builds give the same bytes.
set(docs ${PROJECT_BINARY_DIR}/packaging)
configure_file(${packaging}/changelog.in ${docs}/changelog @ONLY)
configure_file(${packaging}/bora.1 ${docs}/bora.1 COPYONLY)
add_custom_command(OUTPUT ${docs}/bora.1.gz ${docs}/changelog.gz
  COMMAND gzip -9nkf ${docs}/bora.1 ${docs}/changelog
  DEPENDS ${docs}/bora.1 ${docs}/changelog
  VERBATIM)
add_custom_target(bora_packaging_docs ALL DEPENDS ${docs}/bora.1.gz ${docs}/changelog.gz)
install(FILES ${docs}/bora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Debian names the documentation folder after the package, not after the project.
install(FILES ${packaging}/copyright ${docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bora)

# The Debian package: its library dependencies come from dpkg-shlibdeps. Named here are what the
# program loads at run time, which dpkg-shlibdeps cannot see: Qt's SVG plugins, which draw the
# bitmaps and icons (all SVG), and the fonts with the proportions of those the dialogs and prints
# are drawn for. Qt's own Italian texts (standard buttons, printer dialog) are recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The BORA developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "commercial administration of a small Italian firm")
# The long description as Debian shows it: lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "BORA - Gestione Commerciale keeps the commercial administration of a small"
  "Italian firm: customers with their price lists, suppliers, agents, products"
  "and services with stock, carriers; orders, delivery notes, invoices and credit"
  "notes; a cash journal; printed documents through a print preview, list reports"
  "and ZIP backups."
  "."
  "Several workstations share one data folder of DBF tables and coordinate through"
  "file and record locks. The user interface is in Italian.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
