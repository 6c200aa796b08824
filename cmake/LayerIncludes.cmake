# palvinor_expose(target PATH...): the headers a layer offers the layers above it.
#
# Every layer is included by its folder name ("lib/url.hpp", "shell/shell.hpp"),
# but one include root for the whole tree would let any layer reach any header.
# So each target gets a root of its own in the build tree holding links to its
# own folders (or single files) only; linking a target is then the only way to
# see its headers, and the link directions are the include directions.
# scripts/check-includes holds the same directions as a table.
function(palvinor_expose target)
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  foreach(path IN LISTS ARGN)
    cmake_path(GET path PARENT_PATH parent)
    file(MAKE_DIRECTORY "${root}/${parent}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}/${path}" "${root}/${path}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
