# The Debian package of what the install rules put in place: the program and
# its desktop files, nothing else (the sandbox and the tests install nothing).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME palvinor)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR Palvinor)
set(CPACK_PACKAGE_CONTACT "Palvinor Desktop Team <desktop@palvinor.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PALVINOR_WEBSITE}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for building and running Palvinor chatbots")
# The extended description; CPack puts the summary before it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Palvinor is a hosted service on which businesses build, train, deploy and
operate customer-facing AI chatbots. This desktop app tests bots in a chat
workspace, reads conversation history, takes over handed-off conversations,
manages leads, trains knowledge, styles and deploys the chat widget, and
manages plans, team seats and the voice line. The sign-in is kept in the
Secret Service keyring; palvinor: conversation links open in the app.")

# Libraries the program links come from dpkg-shlibdeps. Beside them it needs
# fonts it does not link: colour emoji for the UI's own texts, Symbola for
# symbols no other font has (⧉ U+29C9, ⛨ U+26E8) and Droid Sans Fallback for the
# fullwidth plus (＋ U+FF0B) of the add buttons, which would otherwise be a box. A Secret Service provider
# keeps the sign-in in the keyring; the program only recommends one, since a
# desktop may bring its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-color-emoji, fonts-symbola, fonts-droid-fallback")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
# Stripped, with dirs 0755 and files 0644 whatever the umask of the build.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
