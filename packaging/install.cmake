# What `cmake --install` puts on a machine and what the Debian package carries: the program
# and its printing module, its desktop entry and icon in the XDG places, the README as
# documentation.
include(GNUInstallDirs)
# Installing and packaging need the program only, not every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS marlowen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS marlowen-printing LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/marlowen)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/marlowen.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/marlowen.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}/marlowen.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/marlowen)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marlowen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvex <marlowen@quorvex.invalid>")
set(CPACK_PACKAGE_VENDOR Quorvex)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reagent stock of a clinical laboratory department")
set(CPACK_PACKAGE_DESCRIPTION
    "Marlowen keeps the reagent stock of a clinical laboratory department: receipts into \
stock lots, issues and write-offs, stock views, ledgers, expiry and stock-limit warnings, \
purchase suggestions and orders, printed reports and spreadsheet exports. It runs on an \
embedded SQLite database or a shared PostgreSQL database, and has a command line for \
scheduled backups and warning lists.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the program links come from dpkg-shlibdeps; the pieces loaded at run
# time (database drivers, the display plugin, libsodium) and the Chinese font are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, qt6-qpa-plugins, libsodium23, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, postgresql-client")
set(CPACK_STRIP_FILES ON)
include(CPack)
