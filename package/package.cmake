# package.cmake - what `cmake --install` puts where a Debian desktop expects it, and the .deb
# (`cpack -G DEB`): the program and cszumra-results (a teacher's table of practice's results), its
# menu entry, icons, manual pages (English and Hungarian), AppStream metainfo, and the copyright
# and changelog files Debian asks of every package.
include(GNUInstallDirs)
set(CSZUMRA_APP_ID org.cszumra.Cszumra)  # the desktop entry's, the icon's and the metainfo's
set(CSZUMRA_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/package)

# Debian wants manual pages and changelogs compressed at the highest level, without a date.
set(CSZUMRA_GZIPPED ${CMAKE_BINARY_DIR}/package)
foreach(file cszumra.1 cszumra.hu.1 cszumra-results.1 cszumra-results.hu.1 changelog.Debian)
  add_custom_command(
    OUTPUT ${CSZUMRA_GZIPPED}/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CSZUMRA_GZIPPED}
    COMMAND gzip -9nc ${CSZUMRA_PACKAGE_DIR}/${file} > ${CSZUMRA_GZIPPED}/${file}.gz
    DEPENDS ${CSZUMRA_PACKAGE_DIR}/${file})
  list(APPEND CSZUMRA_GZ ${CSZUMRA_GZIPPED}/${file}.gz)
endforeach()
add_custom_target(cszumra_package_files ALL DEPENDS ${CSZUMRA_GZ})

install(TARGETS cszumra cszumra-results RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CSZUMRA_PACKAGE_DIR}/cszumra.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${CSZUMRA_APP_ID}.desktop)
install(FILES ${CSZUMRA_PACKAGE_DIR}/cszumra.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${CSZUMRA_APP_ID}.metainfo.xml)
foreach(n ${CSZUMRA_ICON_SIZES})
  install(FILES ${CSZUMRA_ICON_DIR}/${n}x${n}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${n}x${n}/apps
          RENAME ${CSZUMRA_APP_ID}.png)
endforeach()
install(FILES ${CSZUMRA_GZIPPED}/cszumra.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Where man looks for a Hungarian locale (man -L hu, LANG=hu_HU.UTF-8).
install(FILES ${CSZUMRA_GZIPPED}/cszumra.hu.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/hu/man1
        RENAME cszumra.1.gz)
install(FILES ${CSZUMRA_GZIPPED}/cszumra-results.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CSZUMRA_GZIPPED}/cszumra-results.hu.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/hu/man1 RENAME cszumra-results.1.gz)
install(FILES README.md ${CSZUMRA_PACKAGE_DIR}/copyright ${CSZUMRA_GZIPPED}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME cszumra)
set(CPACK_PACKAGE_CONTACT "cszumra maintainers <maintainers@users.noreply.c-seed-954f2cdc.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "step-by-step demonstration of Cohen-Sutherland line clipping")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A teaching program: a clip window is drawn with its edges prolonged into the
nine regions of the region codes, and five built-in segments are clipped
against it one endpoint and one window edge at a time, each step drawn in its
own colour, a key press between steps. It opens a window of its own, or runs
without one (CSZUMRA_HEADLESS=1) and writes the pictures as PNG files.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)  # the changelog's version is 1.0.0-1
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries dpkg-shlibdeps finds: the font the window's words are set in, which the
# program opens by its path.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-ttf-2.0-0, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
