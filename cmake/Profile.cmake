# Reads config/<profile>.env (KEY=VALUE lines, the same file Vite reads) into
# CMake variables and generates build_config.hpp for the host.
set(_profile_file "${CMAKE_SOURCE_DIR}/config/${PALVINOR_PROFILE}.env")
if(NOT EXISTS "${_profile_file}")
  message(FATAL_ERROR "Unknown profile '${PALVINOR_PROFILE}': ${_profile_file} does not exist")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_profile_file}")
file(STRINGS "${_profile_file}" _profile_lines REGEX "^[A-Z0-9_]+=")
foreach(_line IN LISTS _profile_lines)
  string(REGEX MATCH "^([A-Z0-9_]+)=(.*)$" _ "${_line}")
  set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

# The update key may also come from the environment, so test runs can use a key
# made at test time without a committed secret.
if(DEFINED ENV{PALVINOR_UPDATE_PUBLIC_KEY} AND NOT "$ENV{PALVINOR_UPDATE_PUBLIC_KEY}" STREQUAL "")
  set(PALVINOR_UPDATE_PUBLIC_KEY "$ENV{PALVINOR_UPDATE_PUBLIC_KEY}")
endif()

# A release build that can update itself must carry the key its updates are
# checked with: without one it would configure, ship, and never update. That
# is refused here rather than discovered in the field. Builds for a system
# package manager have no self-update and need no key.
if(PALVINOR_PROFILE STREQUAL "release" AND NOT PALVINOR_SYSTEM_PACKAGE)
  if(PALVINOR_UPDATE_PUBLIC_KEY STREQUAL "")
    message(FATAL_ERROR
      "A release build needs the update public key. Give it at configure time:\n"
      "  PALVINOR_UPDATE_PUBLIC_KEY=$(base64 -w0 palvinor-update.pub) cmake ...\n"
      "(or set it in config/release.env), or configure with "
      "-DPALVINOR_SYSTEM_PACKAGE=ON for a package-manager build without self-update.")
  endif()
  if(NOT PALVINOR_UPDATE_PUBLIC_KEY MATCHES "^[A-Za-z0-9+/]+=*$")
    message(FATAL_ERROR "PALVINOR_UPDATE_PUBLIC_KEY is not a base64-encoded minisign public key file")
  endif()
  if(NOT PALVINOR_UPDATE_MANIFEST_URL MATCHES "^https://")
    message(FATAL_ERROR "PALVINOR_UPDATE_MANIFEST_URL must be an https address in a release build")
  endif()
endif()

set(PALVINOR_VERSION "${PROJECT_VERSION}")
if(PALVINOR_SYSTEM_PACKAGE)
  set(PALVINOR_SELF_UPDATE_BOOL false)
else()
  set(PALVINOR_SELF_UPDATE_BOOL true)
endif()
if(PALVINOR_TEST_HOOKS)
  set(PALVINOR_TEST_HOOKS_BOOL true)
else()
  set(PALVINOR_TEST_HOOKS_BOOL false)
endif()
configure_file("${CMAKE_SOURCE_DIR}/src/lib/build_config.hpp.in"
               "${CMAKE_BINARY_DIR}/generated/build_config.hpp" @ONLY)
