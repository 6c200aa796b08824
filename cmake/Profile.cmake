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
