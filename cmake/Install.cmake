# Installation and the Debian package: executables, desktop entries, icons, AppStream data.
include(GNUInstallDirs)

install(TARGETS vellumin zerazoz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The engines loaded on demand, where the executables look for them: lib/vellumin beside bin/.
install(TARGETS vellumin-media vellumin-pages vellumin-viewers vellumin-graphics vellumin-window vellumin-pdf-pages LIBRARY DESTINATION lib/vellumin RUNTIME DESTINATION lib/vellumin)
if(TARGET vellumin-server)
    install(TARGETS vellumin-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # The user unit names the server where this installation puts it: the prefix is known at install
    # time only (cpack installs under /usr).
    install(CODE "
        file(READ \"${PROJECT_SOURCE_DIR}/resources/vellumin-server.service.in\" unit)
        string(REPLACE \"@CMAKE_INSTALL_FULL_BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" unit \"\${unit}\")
        file(WRITE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/vellumin-server.service\" \"\${unit}\")
    ")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/vellumin.desktop ${PROJECT_SOURCE_DIR}/resources/zerazoz.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/com.vellumin.app.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The template the program carries inside, for a deployment that serves its own.
install(FILES ${PROJECT_SOURCE_DIR}/resources/remote-config.json DESTINATION ${CMAKE_INSTALL_DATADIR}/vellumin)
install(FILES ${PROJECT_SOURCE_DIR}/resources/vellumin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# PNG sizes of the icon, drawn from the SVG at build time.
add_executable(icon-render ${PROJECT_SOURCE_DIR}/tools/icon-render/main.cpp)
vellumin_target_policy(icon-render)
target_link_libraries(icon-render PRIVATE Qt6::Gui Qt6::Svg)
set(VELLUMIN_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256 512)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/vellumin.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
        COMMAND icon-render ${PROJECT_SOURCE_DIR}/resources/vellumin.svg ${size} ${png}
        DEPENDS icon-render ${PROJECT_SOURCE_DIR}/resources/vellumin.svg
        VERBATIM)
    list(APPEND VELLUMIN_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(vellumin_icons ALL DEPENDS ${VELLUMIN_ICON_PNGS})

set(CPACK_PACKAGE_NAME vellumin)
set(CPACK_PACKAGE_VENDOR "Vellumin")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converts songs, videos, pictures and documents")
set(CPACK_PACKAGE_CONTACT "Vellumin <support@vellumin.app>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Dependencies come from the libraries the binaries link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is loaded at the first download rather than linked, so the libraries do not name it.
# Qt reads and writes WEBP and TIFF through plugins, which no library links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0), qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libreoffice-writer-nogui, libreoffice-calc-nogui, libreoffice-impress-nogui, xdg-utils")
set(CPACK_GENERATOR DEB)
include(CPack)

# Manual pages, from their scdoc sources; shell completions where each shell looks.
find_program(SCDOC scdoc)
if(SCDOC)
    set(VELLUMIN_MAN_PAGES)
    foreach(page vellumin.1 zerazoz.1 vellumin-server.8)
        set(out ${CMAKE_BINARY_DIR}/man/${page})
        string(REGEX MATCH "[0-9]$" section ${page})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND sh -c "${SCDOC} < '${PROJECT_SOURCE_DIR}/resources/man/${page}.scd' > '${out}'"
            DEPENDS ${PROJECT_SOURCE_DIR}/resources/man/${page}.scd
            VERBATIM)
        list(APPEND VELLUMIN_MAN_PAGES ${out})
        install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    endforeach()
    add_custom_target(vellumin_man_pages ALL DEPENDS ${VELLUMIN_MAN_PAGES})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/completions/vellumin.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME vellumin)
install(FILES ${PROJECT_SOURCE_DIR}/resources/completions/_vellumin DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${PROJECT_SOURCE_DIR}/resources/completions/vellumin.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# "Convert to" in the file managers, written at build time from the engines' table as the program prints it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VELLUMIN_MENUS ${CMAKE_BINARY_DIR}/menus)
add_custom_command(OUTPUT ${VELLUMIN_MENUS}/nautilus-python/extensions/vellumin_menu.py
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VELLUMIN_MENUS}
    # A sanitizer build's program would report Qt's process-lifetime caches as leaks.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:Python3::Interpreter> ${PROJECT_SOURCE_DIR}/tools/file-manager-menus.py ${VELLUMIN_MENUS} $<TARGET_FILE:vellumin>
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/file-manager-menus.py ${PROJECT_SOURCE_DIR}/tools/remote-config-template.py vellumin
    VERBATIM)
add_custom_target(vellumin_menus ALL DEPENDS ${VELLUMIN_MENUS}/nautilus-python/extensions/vellumin_menu.py)
install(DIRECTORY ${VELLUMIN_MENUS}/kio/servicemenus/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kio/servicemenus)
install(DIRECTORY ${VELLUMIN_MENUS}/nemo/actions/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nemo/actions)
install(DIRECTORY ${VELLUMIN_MENUS}/nautilus-python/extensions/ DESTINATION ${CMAKE_INSTALL_DATADIR}/nautilus-python/extensions)
