# The browser page: stitchbook.html with its .js, .wasm and .data (pictures, sounds and the cut
# fonts). Included by src/CMakeLists.txt when building with Emscripten (the `web` preset).
find_program(STITCH_PYTHON python3 REQUIRED)
set(STITCH_WEB_FONTS_DIR "${CMAKE_BINARY_DIR}/web-fonts")
add_custom_target(stitch_web_fonts
  COMMAND ${STITCH_PYTHON} ${PROJECT_SOURCE_DIR}/browser/subset-fonts ${STITCH_WEB_FONTS_DIR}
          ${PROJECT_SOURCE_DIR}
  BYPRODUCTS ${STITCH_WEB_FONTS_DIR}/stamp
  COMMENT "Cutting the fonts for the page"
  VERBATIM)
add_dependencies(stitchbook stitch_web_fonts)

# Emscripten's own SDL headers must not stand in for SDL2's.
set_target_properties(stitch_sdl stitch_app stitchbook PROPERTIES NO_SYSTEM_FROM_IMPORTED ON)

file(GLOB_RECURSE STITCH_WEB_ASSET_FILES CONFIGURE_DEPENDS ${STITCH_ASSETS_SOURCE_DIR}/*)
set_target_properties(stitchbook PROPERTIES
  SUFFIX ".html"
  LINK_DEPENDS "${STITCH_WEB_FONTS_DIR}/stamp;${PROJECT_SOURCE_DIR}/browser/pre.js;${PROJECT_SOURCE_DIR}/browser/shell.html;${PROJECT_SOURCE_DIR}/browser/library-functions.json;${STITCH_WEB_ASSET_FILES}")
target_link_options(stitchbook PRIVATE
  "SHELL:--preload-file ${STITCH_ASSETS_SOURCE_DIR}@/assets"
  "SHELL:--preload-file ${STITCH_WEB_FONTS_DIR}/fonts@/fonts"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/browser/pre.js"
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/browser/shell.html"
  -lidbfs.js
  -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  # SDL's audio resumes the page's audio context on the first input and calls back through
  # dynCall; both are library functions the linker must keep (listed in a file: their names
  # start with a dollar sign, which no shell should see).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/browser/library-functions.json")
