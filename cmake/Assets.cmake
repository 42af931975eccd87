# Generated art and sound. The tool reads the pitch geometry header of the game itself.
file(GLOB ASSETGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp)
list(REMOVE_ITEM ASSETGEN_SOURCES ${CMAKE_SOURCE_DIR}/tools/assetgen/web.cpp)  # the browser's copy (WebSite.cmake)
if(ASSETGEN_SOURCES)
  find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
  find_package(PNG REQUIRED)
  add_executable(korvalo_assetgen ${ASSETGEN_SOURCES})
  target_include_directories(korvalo_assetgen PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools/assetgen)
  target_link_libraries(korvalo_assetgen PRIVATE SDL2::SDL2 SDL2_image::SDL2_image PNG::PNG ${MP3LAME_LIBRARY})
  set(ASSET_STAMP ${CMAKE_BINARY_DIR}/assets.stamp)
  add_custom_command(OUTPUT ${ASSET_STAMP}
    COMMAND korvalo_assetgen ${CMAKE_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${ASSET_STAMP}
    DEPENDS korvalo_assetgen
    COMMENT "Generating images and sounds")
  add_custom_target(assets ALL DEPENDS ${ASSET_STAMP})
else()
  add_custom_target(assets ALL)
endif()

# The game's own font, the face fontconfig gives for sans-serif here, so start-up need not ask
# it (the browser build packs the same file). Without the file the game asks fontconfig.
set(KORVALO_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The game's own font")
set(KORVALO_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "Its licence")
set(FONT_COPY)
if(EXISTS ${KORVALO_FONT} AND EXISTS ${KORVALO_FONT_LICENCE})
  set(FONT_COPY
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KORVALO_FONT} ${CMAKE_BINARY_DIR}/Fonts/DejaVuSans.ttf
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KORVALO_FONT_LICENCE} ${CMAKE_BINARY_DIR}/Fonts/LICENSE-DejaVu.txt)
endif()

# Flags are rendered once from a real flag source and committed (see scripts/make-flags).
add_custom_target(resources ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/Images ${CMAKE_BINARY_DIR}/Images
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Fonts
  ${FONT_COPY}
  COMMENT "Copying resources")
add_dependencies(korvalo resources assets)
