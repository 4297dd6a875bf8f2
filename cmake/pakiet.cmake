# The Debian package (cpack -G DEB, or scripts/pakiet.sh): ramvel and
# ramvel-archiwum in /usr/bin, their manual pages, the desktop entry and its
# icon, the copyright file and the changelog.
install(FILES ${CMAKE_SOURCE_DIR}/dist/ramvel.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/ramvel.svg DESTINATION share/icons/hicolor/scalable/apps)

# Debian keeps manual pages and changelogs compressed with gzip -9n (no name
# or time stamp inside, so that two builds give the same bytes).
find_program(RAMVEL_GZIP gzip REQUIRED)
set(RAMVEL_SKOMPRESOWANE ${CMAKE_BINARY_DIR}/dist)
set(RAMVEL_PLIKI_GZ)
foreach(plik man/ramvel.1 man/ramvel-archiwum.1 changelog)
  get_filename_component(nazwa ${plik} NAME)
  add_custom_command(
    OUTPUT ${RAMVEL_SKOMPRESOWANE}/${nazwa}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/${plik} ${RAMVEL_SKOMPRESOWANE}/${nazwa}
    COMMAND ${RAMVEL_GZIP} -9nf ${RAMVEL_SKOMPRESOWANE}/${nazwa}
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/${plik}
    VERBATIM)
  list(APPEND RAMVEL_PLIKI_GZ ${RAMVEL_SKOMPRESOWANE}/${nazwa}.gz)
endforeach()
add_custom_target(ramvel_dokumentacja ALL DEPENDS ${RAMVEL_PLIKI_GZ})
install(FILES ${RAMVEL_SKOMPRESOWANE}/ramvel.1.gz ${RAMVEL_SKOMPRESOWANE}/ramvel-archiwum.1.gz
  DESTINATION share/man/man1)
install(FILES ${RAMVEL_SKOMPRESOWANE}/changelog.gz ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION share/doc/ramvel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ramvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zespół Ramvel <ramvel@ramvel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "odtwarzanie danych firmy programu Morvanta PRO z kopii zapasowej")
set(CPACK_PACKAGE_DESCRIPTION
  "Ramvel odtwarza dane jednej firmy programu Morvanta PRO z kopii zapasowej\n(archiwum KVR albo ZIP) przez lokalny serwer Firebird, w oknie albo\nw terminalu.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# dpkg-shlibdeps finds the libraries the programs link (Qt, the Firebird
# client, zlib), with their versions; no link shows Qt's platform plugins,
# which the window needs. Without dpkg-shlibdeps the list names them all.
find_program(RAMVEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RAMVEL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6, libqt6gui6, libqt6core6, qt6-qpa-plugins, libfbclient2, zlib1g, libstdc++6, libgcc-s1, libc6")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server, fonts-dejavu-core, qt6-translations-l10n")
include(CPack)
