# windows.cmake - the program as Windows shows it: a window program (no console window when
# started from Explorer), its icon, its version and its manifest in a resource, stripped of the
# debugging sections a user has no use for. The icon is the program's own
# picture as the Linux build draws it (CSZUMRA_ICON_DIR: that build's icon/ folder, which holds
# NxN.png for each size), packed into an .ico here; without it the program has no icon of its own,
# and there is no download to make.
set(CSZUMRA_ICON_DIR "" CACHE PATH "The Linux build's icon folder (build/icon), for the .ico")
set_target_properties(cszumra PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(cszumra PRIVATE -s)
# The one name the program, its installer and Windows' list of programs give as its publisher.
set(CSZUMRA_PUBLISHER "cszumra developers")
enable_language(RC)
set(CSZUMRA_ICON_SIZES 16 24 32 48 64 128 256)
set(CSZUMRA_ICON_RESOURCE "")  # the resource's icon line, when there is an icon
set(rc ${CMAKE_BINARY_DIR}/cszumra.rc)
if(CSZUMRA_ICON_DIR)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(CSZUMRA_ICO ${CMAKE_BINARY_DIR}/cszumra.ico)
  set(pngs "")
  foreach(n ${CSZUMRA_ICON_SIZES})
    list(APPEND pngs ${CSZUMRA_ICON_DIR}/${n}x${n}.png)
  endforeach()
  add_custom_command(OUTPUT ${CSZUMRA_ICO}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/package/windows/ico.py ${CSZUMRA_ICO} ${pngs}
    DEPENDS ${pngs} ${PROJECT_SOURCE_DIR}/package/windows/ico.py
    COMMENT "Packing the icon into cszumra.ico")
  set(CSZUMRA_ICON_RESOURCE "1 ICON \"${CSZUMRA_ICO}\"")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${CSZUMRA_ICO})
endif()
set(CSZUMRA_MANIFEST ${CMAKE_BINARY_DIR}/cszumra.manifest)
configure_file(${PROJECT_SOURCE_DIR}/package/windows/cszumra.manifest ${CSZUMRA_MANIFEST} @ONLY)
set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${CSZUMRA_MANIFEST})
configure_file(${PROJECT_SOURCE_DIR}/package/windows/cszumra.rc.in ${rc} @ONLY)
target_sources(cszumra PRIVATE ${rc})

# What a Windows user downloads (script/windows): the zip and the installer, beside the program;
# both hold cszumra-results too (CMakeLists.txt).
if(CSZUMRA_ICON_DIR)
  add_custom_target(download
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/package/windows/download.py
            ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} $<TARGET_FILE:cszumra>
            $<TARGET_FILE:cszumra-results> ${CSZUMRA_ICO} ${CSZUMRA_PUBLISHER}
    DEPENDS cszumra cszumra-results ${CSZUMRA_ICO}
    COMMENT "Making the zip and the installer")
endif()
