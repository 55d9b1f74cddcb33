# Fuzz harnesses, one per reader of outside data (fuzz/fuzz_*.cpp, corpora in fuzz/corpus/<name>/).
# With LH_FUZZ (clang only) they link libFuzzer and the game's libraries carry its coverage; a test
# per harness fuzzes from its corpus for LH_FUZZ_SECONDS. Without it each harness is built with a
# replay main and a test runs it over its corpus, so every build replays the regression cases.
option(LH_FUZZ "Build the fuzz harnesses with clang's libFuzzer" OFF)
set(LH_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz test runs in a libFuzzer build")

set(LH_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
file(GLOB LH_FUZZ_HARNESSES CONFIGURE_DEPENDS ${LH_FUZZ_DIR}/fuzz_*.cpp)
list(FILTER LH_FUZZ_HARNESSES EXCLUDE REGEX ".*/fuzz_support\\.cpp$")

if(LH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LH_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  foreach(lib lantern_engine ${LH_GAME_LAYERS})
    if(NOT lib STREQUAL "lantern_engine")
      set(lib lantern_${lib})
    endif()
    if(TARGET ${lib})
      # clang 14 cannot lay out coroutine frames with coverage and the function-type check together.
      target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link -fno-sanitize=function)
    endif()
  endforeach()
  enable_testing()
endif()

add_library(lh_fuzz_support STATIC ${LH_FUZZ_DIR}/fuzz_support.cpp)
target_link_libraries(lh_fuzz_support PUBLIC lantern)
if(NOT LH_FUZZ)
  target_sources(lh_fuzz_support PRIVATE ${LH_FUZZ_DIR}/replay_main.cpp)
endif()

add_custom_target(lh_fuzz)
foreach(source ${LH_FUZZ_HARNESSES})
  get_filename_component(harness ${source} NAME_WE)  # fuzz_save
  string(REGEX REPLACE "^fuzz_" "" reader ${harness})
  add_executable(lh_${harness} ${source})
  target_compile_options(lh_${harness} PRIVATE ${LH_WARNINGS})
  target_link_libraries(lh_${harness} PRIVATE lh_fuzz_support)
  # The driver's harness opens the whole game, which reads the packaged content.
  add_dependencies(lh_${harness} lantern_content)
  add_dependencies(lh_fuzz lh_${harness})
  set(corpus ${LH_FUZZ_DIR}/corpus/${reader})
  if(LH_FUZZ)
    target_compile_options(lh_${harness} PRIVATE -fsanitize=fuzzer)
    target_link_options(lh_${harness} PRIVATE -fsanitize=fuzzer)
    # New inputs go to a scratch folder first in the list; the committed corpus is only read.
    set(found ${CMAKE_BINARY_DIR}/fuzz-found/${reader})
    file(MAKE_DIRECTORY ${found})
    add_test(NAME fuzz_${reader}
      COMMAND lh_${harness} -max_total_time=${LH_FUZZ_SECONDS} -timeout=20 -rss_limit_mb=2048
              -print_final_stats=1 ${found} ${corpus})
    set_tests_properties(fuzz_${reader} PROPERTIES LABELS fuzz
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  elseif(LH_TESTS)
    add_test(NAME fuzz_replay_${reader} COMMAND lh_${harness} ${corpus})
    set_tests_properties(fuzz_replay_${reader} PROPERTIES
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
endforeach()
