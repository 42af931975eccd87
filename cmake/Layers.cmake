# The layers of src/ as libraries that can only see downward.
#
# korvalo_layer(NAME SEES LOWER...) builds src/NAME/ (every .cpp below it) into the static
# library korvalo_NAME, linked to the libraries of the LOWER layers. Its sources compile
# against build/layers/NAME/, a folder of links to src/NAME/ and src/LOWER/ alone: an include
# of any other layer ("scenes/registry.h" from the match layer) names a folder that is not
# there and fails to build. An include that climbs out of its folder ("../scenes/x.h") or
# names an absolute path would step around those links, so korvalo_include_check refuses
# it before anything compiles.
set(KORVALO_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

file(GLOB_RECURSE KORVALO_ALL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
file(WRITE ${CMAKE_BINARY_DIR}/include-check.list "${KORVALO_ALL_SOURCES}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/include-check.stamp
  COMMAND ${CMAKE_COMMAND} -DLIST=${CMAKE_BINARY_DIR}/include-check.list -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/include-check.stamp
  DEPENDS ${KORVALO_ALL_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
  COMMENT "Checking that no include climbs out of its layer"
  VERBATIM)
add_custom_target(korvalo_include_check DEPENDS ${CMAKE_BINARY_DIR}/include-check.stamp)

function(korvalo_layer name)
  cmake_parse_arguments(LAYER "" "" "SEES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  if(name STREQUAL "platform" AND NOT EMSCRIPTEN)
    # The browser's edge of the platform (webPage.*) is built only there.
    list(FILTER sources EXCLUDE REGEX "/platform/web[A-Z][^/]*\\.cpp$")
  endif()
  add_library(korvalo_${name} STATIC ${sources})
  add_dependencies(korvalo_${name} korvalo_include_check)

  set(view ${KORVALO_LAYER_ROOT}/${name})
  set(seen ${name} ${LAYER_SEES})
  file(MAKE_DIRECTORY ${view})
  # Links left from an earlier configuration that this one no longer names go.
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${view} ${view}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST seen)
      file(REMOVE ${view}/${entry})
    endif()
  endforeach()
  foreach(layer IN LISTS seen)
    if(NOT IS_SYMLINK ${view}/${layer})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${view}/${layer} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(korvalo_${name} PUBLIC ${view})
  foreach(layer IN LISTS LAYER_SEES)
    target_link_libraries(korvalo_${name} PUBLIC korvalo_${layer})
  endforeach()
endfunction()
