# The WebAssembly build (configure with emcmake; see ./web): the game as a static
# web folder, and the headless runner for node. The game logic is the same
# dezudodi_core as everywhere; only engine/web/ and app/web_main.cpp are the
# browser's own.
#
#   DEZUDODI_WEB_DATA   the data files built on the host (build/release/data)
#   DEZUDODI_WEB_ICON   the page's icon, made on the host from the game's art

set(DEZUDODI_WEB_DATA "" CACHE PATH "The data files to pack for the page")
set(DEZUDODI_WEB_ICON "" CACHE FILEPATH "The page's icon (PNG)")
set(WEB_DIR ${PROJECT_SOURCE_DIR}/engine/web)
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)

# The browser's C library draws another rand() sequence: draw Debian's.
target_compile_definitions(dezudodi_core PUBLIC DEZUDODI_BUILTIN_RAND)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
add_executable(dezudodi-web app/web_main.cpp ${WEB_SOURCES})
target_link_libraries(dezudodi-web PRIVATE dezudodi_core)
# stb's headers from Debian's libstb-dev; never all of /usr/include.
target_include_directories(dezudodi-web SYSTEM PRIVATE /usr/include/stb)
target_compile_options(dezudodi-web PRIVATE -sUSE_SDL=1)
set_target_properties(dezudodi-web PROPERTIES
  OUTPUT_NAME dezudodi SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR})
target_link_options(dezudodi-web PRIVATE
  -sLEGACY_GL_EMULATION=1 -lSDL -lGL -lopenal -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  # The page's tests and the player's storage reach the game's files through it.
  -sEXPORTED_RUNTIME_METHODS=FS
  "SHELL:--js-library ${WEB_DIR}/web_music.js"
  "SHELL:--pre-js ${WEB_DIR}/web_storage.js"
  "SHELL:--preload-file ${DEZUDODI_WEB_DATA}@/dezudodi")
set_property(TARGET dezudodi-web APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/web_music.js ${WEB_DIR}/web_storage.js)

# The page around the canvas, and its icon.
configure_file(${WEB_DIR}/index.html ${SITE_DIR}/index.html COPYONLY)
if(DEZUDODI_WEB_ICON)
  configure_file(${DEZUDODI_WEB_ICON} ${SITE_DIR}/favicon.png COPYONLY)
endif()

# The headless runner under node, reading and writing the machine's own files.
# Node 18 and later have fetch(), which cannot read the .wasm as a file: compile
# it at once instead.
target_link_options(dezudodi-sim PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)
find_program(DEZUDODI_NODE NAMES node nodejs REQUIRED)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/dezudodi-sim-node
  CONTENT "#!/bin/sh\nexec ${DEZUDODI_NODE} $<TARGET_FILE:dezudodi-sim> \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

enable_testing()
# The golden replays, played by the runner built for WebAssembly, must end on the
# lines they end on with Debian's build.
foreach(replay autopilot-12 autopilot-26 autopilot-35)
  add_test(NAME web.replay.${replay}
    COMMAND ${CMAKE_COMMAND} -DSIM=${CMAKE_BINARY_DIR}/dezudodi-sim-node
      -DREPLAY=${PROJECT_SOURCE_DIR}/tests/replays/${replay}.replay
      -DEXPECTED=${PROJECT_SOURCE_DIR}/tests/replays/${replay}.expected
      -P ${PROJECT_SOURCE_DIR}/tests/replays/check_golden.cmake)
  set_tests_properties(web.replay.${replay} PROPERTIES LABELS web TIMEOUT 600)
endforeach()
