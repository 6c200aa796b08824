# The desktop entry that registers the "palvinor" link scheme (its Exec line
# ends in %u so the link arrives as the only argument) and the icon it names.
include(GNUInstallDirs)
set(PALVINOR_INSTALLED_BINARY "${CMAKE_INSTALL_FULL_BINDIR}/palvinor")
configure_file("${CMAKE_SOURCE_DIR}/config/linux/com.palvinor.desktop.desktop.in"
               "${CMAKE_BINARY_DIR}/generated/com.palvinor.desktop.desktop" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/generated/com.palvinor.desktop.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/ui/brand/icon.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps"
        RENAME com.palvinor.desktop.png)
