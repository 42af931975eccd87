# The static site of the browser build, written into KORVALO_WEB_SITE by tools/webpack/site.mjs:
# our page, the game (korvalo.js and .wasm), the asset generator built for the browser
# (korvalo_paint.js and .wasm, run by the page in a worker to make the pictures and sounds on
# the phone), two packs of the resources that are not generated (the documents' defaults and
# the font and the menu's backdrop; the flags), the manifest, icons and service worker, each
# compressible file also precompressed. KORVALO_WEB_RESOURCES is a desktop build folder whose
# generator has run: the page's icons (Web/) are taken from there.
# KORVALO_WEB_SCREENS holds the install sheet's screenshots (JPEG), shot by scripts/build-web,
# KORVALO_WEB_PICTURES the menu's backdrop as WebP (background.webp), written by it too.
if(NOT KORVALO_WEB_RESOURCES OR NOT EXISTS ${KORVALO_WEB_RESOURCES}/data/resetDifficult.json)
  message(FATAL_ERROR "KORVALO_WEB_RESOURCES: a desktop build folder with data/, Images/ and Audio/")
endif()
if(NOT KORVALO_WEB_SCREENS OR NOT EXISTS ${KORVALO_WEB_SCREENS}/screens.stamp)
  message(FATAL_ERROR "KORVALO_WEB_SCREENS: the install sheet's screenshots (scripts/build-web shoots them)")
endif()
if(NOT KORVALO_WEB_PICTURES OR NOT EXISTS ${KORVALO_WEB_PICTURES}/background.webp)
  message(FATAL_ERROR "KORVALO_WEB_PICTURES: the menu's backdrop as WebP (scripts/build-web writes it)")
endif()
if(NOT KORVALO_WEB_SITE)
  set(KORVALO_WEB_SITE ${CMAKE_BINARY_DIR}/site)
endif()
set(KORVALO_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "Font bundled with the page")
set(KORVALO_WEB_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "Its licence")
find_program(KORVALO_NODE NAMES node nodejs REQUIRED)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(WEB_OUT ${CMAKE_BINARY_DIR}/out)  # what emscripten links, before the site is written

# SDL's browser code calls two helpers of emscripten's library that only its port would
# otherwise ask for; the list goes through a file because of the dollar signs.
set(SDL_HELPERS ${CMAKE_BINARY_DIR}/sdlHelpers.json)
file(WRITE ${SDL_HELPERS} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set_target_properties(korvalo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT}
  LINK_DEPENDS "${WEB_DIR}/korvalo-pre.js")
# SDL's renderer draws with WebGL 1's own calls: no extension is switched on for it (enabling
# every one the browser offers, as emscripten does by default, costs a round trip to the GPU
# process each, all within the renderer's start).
target_link_options(korvalo PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SDL_HELPERS} -sFORCE_FILESYSTEM=1 -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -lidbfs.js --pre-js ${WEB_DIR}/korvalo-pre.js
  # The page's check of a replay: nothing in the game calls it, so the linker is told to take it.
  -Wl,--undefined=korvalo_verify_replay)

# The asset generator, as a worker's module: painting is the whole of its work, so it is
# built for speed rather than size; it needs no SDL, no files and no encoder.
file(GLOB PAINT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp)
list(REMOVE_ITEM PAINT_SOURCES ${CMAKE_SOURCE_DIR}/tools/assetgen/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/assetgen/mp3.cpp ${CMAKE_SOURCE_DIR}/tools/assetgen/icons.cpp)
add_executable(korvalo_paint ${PAINT_SOURCES})
target_include_directories(korvalo_paint PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools/assetgen)
target_compile_options(korvalo_paint PRIVATE -O2)
set_target_properties(korvalo_paint PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT})
target_link_options(korvalo_paint PRIVATE -O2
  -sENVIRONMENT=worker -sMODULARIZE=1 -sEXPORT_NAME=createKorvaloPaint -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1 -sEXPORTED_RUNTIME_METHODS=UTF8ToString)

# The site: written whole each time from what was linked, the page's sources, the resources
# that are not generated and the desktop build's icons.
file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/* ${CMAKE_SOURCE_DIR}/tools/webpack/*.mjs
  ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/assets/Images/*)
set(SITE_STAMP ${CMAKE_BINARY_DIR}/site.stamp)
add_custom_command(OUTPUT ${SITE_STAMP}
  COMMAND ${KORVALO_NODE} ${CMAKE_SOURCE_DIR}/tools/webpack/site.mjs
          --source ${CMAKE_SOURCE_DIR} --linked ${WEB_OUT} --resources ${KORVALO_WEB_RESOURCES}
          --font ${KORVALO_WEB_FONT} --font-licence ${KORVALO_WEB_FONT_LICENCE} --screens ${KORVALO_WEB_SCREENS}
          --pictures ${KORVALO_WEB_PICTURES} --site ${KORVALO_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E touch ${SITE_STAMP}
  DEPENDS korvalo korvalo_paint ${WEB_SOURCES} ${KORVALO_WEB_RESOURCES}/assets.stamp
          ${KORVALO_WEB_SCREENS}/screens.stamp ${KORVALO_WEB_PICTURES}/background.webp
  COMMENT "Writing the site")
add_custom_target(web_site ALL DEPENDS ${SITE_STAMP})
