# The static site of the browser build: our page, korvalo.js, korvalo.wasm and korvalo.data
# (the resources the desktop build generated, the bundled font and its licence), written into
# KORVALO_WEB_SITE. KORVALO_WEB_RESOURCES is a desktop build folder whose data/, Images/ and
# Audio/ are complete (the desktop tool draws and synthesizes them; it cannot run in a browser).
if(NOT KORVALO_WEB_RESOURCES OR NOT EXISTS ${KORVALO_WEB_RESOURCES}/data/resetDifficult.json)
  message(FATAL_ERROR "KORVALO_WEB_RESOURCES: a desktop build folder with data/, Images/ and Audio/")
endif()
if(NOT KORVALO_WEB_SITE)
  set(KORVALO_WEB_SITE ${CMAKE_BINARY_DIR}/site)
endif()
set(KORVALO_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "Font bundled with the page")
set(KORVALO_WEB_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "Its licence")

# The packed tree, staged so the package holds exactly what the game reads, the venue
# pictures re-encoded by the desktop build's korvalo_webpack.
set(PACK ${CMAKE_BINARY_DIR}/pack)
set(PACK_STAMP ${CMAKE_BINARY_DIR}/pack.stamp)
add_custom_command(OUTPUT ${PACK_STAMP}
  COMMAND ${KORVALO_WEB_RESOURCES}/korvalo_webpack ${KORVALO_WEB_RESOURCES} ${PACK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PACK}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${KORVALO_WEB_FONT} ${PACK}/fonts/DejaVuSans.ttf
  COMMAND ${CMAKE_COMMAND} -E touch ${PACK_STAMP}
  DEPENDS ${KORVALO_WEB_RESOURCES}/assets.stamp ${KORVALO_WEB_RESOURCES}/korvalo_webpack
  COMMENT "Staging the resources of the web build")
add_custom_target(web_pack DEPENDS ${PACK_STAMP})
add_dependencies(korvalo web_pack)

set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
# SDL's browser code calls two helpers of emscripten's library that only its port would
# otherwise ask for; the list goes through a file because of the dollar signs.
set(SDL_HELPERS ${CMAKE_BINARY_DIR}/sdlHelpers.json)
file(WRITE ${SDL_HELPERS} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set_target_properties(korvalo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${KORVALO_WEB_SITE}
  LINK_DEPENDS "${PACK_STAMP};${WEB_DIR}/korvalo-pre.js")
target_link_options(korvalo PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${SDL_HELPERS}
  -lidbfs.js --pre-js ${WEB_DIR}/korvalo-pre.js
  --preload-file ${PACK}@/)

# Our page and the font's licence go beside the program.
add_custom_command(TARGET korvalo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/index.html ${KORVALO_WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${KORVALO_WEB_FONT_LICENCE} ${KORVALO_WEB_SITE}/LICENSE-DejaVu.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/Images/Teams/LICENSE-flag-icons.txt
          ${KORVALO_WEB_SITE}/LICENSE-flag-icons.txt)
