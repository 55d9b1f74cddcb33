# Mirrors the game's content folder SRC into DST for a runnable build tree: a file is written only
# when it changed (file(COPY) passes over one with the same time stamp), so a game or test reading
# the levels meanwhile (the package check builds while other tests play) never finds them gone or
# half written; a level round DST holds and SRC does not is removed, since a round file left from
# an older design would add a round to its level.
file(COPY "${SRC}/" DESTINATION "${DST}")
file(GLOB_RECURSE kept RELATIVE "${DST}/levels" "${DST}/levels/*")
foreach(f ${kept})
  if(NOT EXISTS "${SRC}/levels/${f}")
    file(REMOVE "${DST}/levels/${f}")
  endif()
endforeach()
