# The layers of src/ as libraries that can only see downward.
#
# korvalo_layer(NAME SEES LOWER...) builds src/NAME/ (every .cpp below it) into the static
# library korvalo_NAME, linked to the libraries of the LOWER layers. Its sources compile
# against build/layers/NAME/, a folder of links to src/NAME/ and src/LOWER/ alone: an include
# of any other layer ("scenes/registry.h" from the match layer) names a folder that is not
# there and fails to build. An include that climbs out of its folder ("../scenes/x.h") or
# names an absolute path would step around those links, so korvalo_include_check refuses
# it before anything compiles.
#
# A symbol declared by hand needs no include, so the link is checked too: once every layer
# is built, korvalo_link_check (cmake/checkLinks.sh, with nm) fails the build when a layer's
# library uses a symbol that only a layer it may not see defines, naming the symbol and both
# layers. It runs in every desktop build (nm is required there); the browser build, whose
# layers are the same sources, and a build without nm skip it.
set(KORVALO_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)
set_property(GLOBAL PROPERTY KORVALO_LAYERS "")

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
  set_property(GLOBAL APPEND PROPERTY KORVALO_LAYERS ${name})
  set_property(GLOBAL PROPERTY KORVALO_SEES_${name} "${LAYER_SEES}")
endfunction()

# After every korvalo_layer: the link check, made a dependency of TARGET so that it runs
# whenever the game is built.
function(korvalo_link_check target)
  if(EMSCRIPTEN)
    return()
  endif()
  if(NOT CMAKE_NM)
    if(KORVALO_FUZZ)
      message(STATUS "No nm: the layers' link check is skipped")
      return()
    endif()
    message(FATAL_ERROR "nm is needed to check the layers' links (binutils)")
  endif()
  get_property(layers GLOBAL PROPERTY KORVALO_LAYERS)
  set(entries "")
  set(libraries "")
  foreach(layer IN LISTS layers)
    get_property(sees GLOBAL PROPERTY KORVALO_SEES_${layer})
    string(REPLACE ";" "," sees "${sees}")
    list(APPEND entries "${layer}=$<TARGET_FILE:korvalo_${layer}>=${sees}")
    list(APPEND libraries korvalo_${layer})
  endforeach()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/link-check.stamp
    COMMAND bash ${CMAKE_SOURCE_DIR}/cmake/checkLinks.sh ${CMAKE_NM} ${entries}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/link-check.stamp
    DEPENDS ${libraries} ${CMAKE_SOURCE_DIR}/cmake/checkLinks.sh
    COMMENT "Checking that no layer links to a layer above it"
    VERBATIM)
  add_custom_target(korvalo_link_check DEPENDS ${CMAKE_BINARY_DIR}/link-check.stamp)
  add_dependencies(${target} korvalo_link_check)
endfunction()
