# The browser page: stitchbook.html with its .js, .wasm and .data (pictures, sounds and the Latin
# fonts) in build/web/src, and the page as served in build/web/page (browser/package.mjs: names
# that change with the content, the other scripts' fonts, the service worker, the manifest and
# each file precompressed). Included by src/CMakeLists.txt when building with Emscripten (the
# `web` preset).
find_program(STITCH_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(STITCH_WEB_NODE node REQUIRED)
set(STITCH_WEB_FONTS_DIR "${CMAKE_BINARY_DIR}/web-fonts")
add_custom_target(stitch_web_fonts
  COMMAND ${STITCH_PYTHON} ${PROJECT_SOURCE_DIR}/browser/subset-fonts ${STITCH_WEB_FONTS_DIR}
          ${PROJECT_SOURCE_DIR}
  BYPRODUCTS ${STITCH_WEB_FONTS_DIR}/stamp
  COMMENT "Cutting the fonts for the page"
  VERBATIM)
# The assets in the form the page carries (sounds as Ogg Vorbis) and the fonts split into the
# first load's and the ones fetched later.
set(STITCH_WEB_STAGE_DIR "${CMAKE_BINARY_DIR}/web-stage")
add_custom_target(stitch_web_stage
  COMMAND ${STITCH_PYTHON} ${PROJECT_SOURCE_DIR}/browser/stage-assets ${STITCH_WEB_STAGE_DIR}
          ${STITCH_ASSETS_SOURCE_DIR} ${STITCH_WEB_FONTS_DIR}/fonts ${PROJECT_SOURCE_DIR}
  BYPRODUCTS ${STITCH_WEB_STAGE_DIR}/stamp
  COMMENT "Laying out the page's assets"
  VERBATIM)
add_dependencies(stitch_web_stage stitch_web_fonts)
add_dependencies(stitchbook stitch_web_stage)

# Small code: size-optimised and optimised across the game's libraries at link time (Binaryen's
# wasm-opt then runs over the whole module as part of the link). Exceptions are never caught in
# the game, so no unwinding tables are built.
foreach(target stitch_engine stitch_sdl stitch_studio stitch_game stitch_app stitchbook)
  target_compile_options(${target} PRIVATE -Oz -flto -fno-exceptions -fno-unwind-tables
                         -fno-asynchronous-unwind-tables)
endforeach()

# Emscripten's own SDL headers must not stand in for SDL2's.
set_target_properties(stitch_sdl stitch_app stitchbook PROPERTIES NO_SYSTEM_FROM_IMPORTED ON)

file(GLOB_RECURSE STITCH_WEB_ASSET_FILES CONFIGURE_DEPENDS ${STITCH_ASSETS_SOURCE_DIR}/*)
set_target_properties(stitchbook PROPERTIES
  SUFFIX ".html"
  LINK_DEPENDS "${STITCH_WEB_STAGE_DIR}/stamp;${PROJECT_SOURCE_DIR}/browser/pre.js;${PROJECT_SOURCE_DIR}/browser/shell.html;${PROJECT_SOURCE_DIR}/browser/library-functions.json;${STITCH_WEB_ASSET_FILES}")
target_link_options(stitchbook PRIVATE
  -Oz -flto
  "SHELL:--preload-file ${STITCH_WEB_STAGE_DIR}/assets@/assets"
  "SHELL:--preload-file ${STITCH_WEB_STAGE_DIR}/fonts@/fonts"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/browser/pre.js"
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/browser/shell.html"
  -lidbfs.js
  -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  # A small heap at start that grows as pictures and texts need it.
  -sINITIAL_MEMORY=16777216
  -sMALLOC=emmalloc
  -sENVIRONMENT=web
  # The page's script calls back when a fetched font is written, or could not be fetched.
  "-sEXPORTED_FUNCTIONS=_main,_stitch_font_fetched,_stitch_font_failed"
  "-sEXPORTED_RUNTIME_METHODS=ccall"
  -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  # SDL's audio resumes the page's audio context on the first input and calls back through
  # dynCall; both are library functions the linker must keep (listed in a file: their names
  # start with a dollar sign, which no shell should see).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/browser/library-functions.json")

# The page as served: build/web/page.
add_custom_command(TARGET stitchbook POST_BUILD
  COMMAND ${STITCH_WEB_NODE} ${PROJECT_SOURCE_DIR}/browser/package.mjs
          $<TARGET_FILE_DIR:stitchbook> ${STITCH_WEB_STAGE_DIR} ${CMAKE_BINARY_DIR}/page
  COMMENT "Packing the page into ${CMAKE_BINARY_DIR}/page"
  VERBATIM)
