# Libraries of the browser build, from the cache that scripts/build-web-libs fills
# (KORVALO_WEB_PREFIX), and from nowhere else: emscripten's own sysroot holds stand-in package
# files for its downloadable ports, which would win a default search.
if(NOT KORVALO_WEB_PREFIX)
  message(FATAL_ERROR "KORVALO_WEB_PREFIX: the folder scripts/build-web-libs installed into")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${KORVALO_WEB_PREFIX})
set(KORVALO_WEB_FIND PATHS ${KORVALO_WEB_PREFIX}/lib/cmake NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2 REQUIRED CONFIG ${KORVALO_WEB_FIND})
# SDL2_image decodes PNG and JPEG with its built-in stb_image here, yet its package file
# still asks for libpng and libjpeg; empty targets of those names answer it.
foreach(unused JPEG PNG)
  if(NOT TARGET ${unused}::${unused})
    add_library(${unused}::${unused} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_image REQUIRED CONFIG ${KORVALO_WEB_FIND})
find_package(SDL2_ttf REQUIRED CONFIG ${KORVALO_WEB_FIND})
find_package(SDL2_mixer REQUIRED CONFIG ${KORVALO_WEB_FIND})
find_package(box2d REQUIRED CONFIG ${KORVALO_WEB_FIND})
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# nlohmann-json is header-only: its Debian headers are used as they are, through a folder
# that holds only them, so no other header of the build machine can shadow the web's own.
set(KORVALO_JSON_INCLUDE ${CMAKE_BINARY_DIR}/json-include)
file(MAKE_DIRECTORY ${KORVALO_JSON_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${KORVALO_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${KORVALO_JSON_INCLUDE})

# CLI11, the command line's parser, is header-only too: the same, from its own folder.
set(KORVALO_CLI11_INCLUDE ${CMAKE_BINARY_DIR}/cli11-include)
file(MAKE_DIRECTORY ${KORVALO_CLI11_INCLUDE})
if(NOT IS_SYMLINK ${KORVALO_CLI11_INCLUDE}/CLI)
  file(CREATE_LINK /usr/include/CLI ${KORVALO_CLI11_INCLUDE}/CLI SYMBOLIC)
endif()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${KORVALO_CLI11_INCLUDE})
