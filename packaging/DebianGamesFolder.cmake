# Run by CPack after the install into its staging folder: the game's programs go from usr/bin to
# usr/games, where Debian keeps a game's programs (policy 11.11), savetool with the game it
# serves. Their assets stay found: ../share/stitchbook from usr/games is the same folder.
set(staged "${CPACK_TEMPORARY_DIRECTORY}/usr")
file(MAKE_DIRECTORY "${staged}/games")
foreach(program stitchbook savetool)
  if(NOT EXISTS "${staged}/bin/${program}")
    message(FATAL_ERROR "no usr/bin/${program} in ${CPACK_TEMPORARY_DIRECTORY}")
  endif()
  file(RENAME "${staged}/bin/${program}" "${staged}/games/${program}")
endforeach()
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()
