# The WebAssembly build (configure with emcmake; see ./web): the game as a static
# web folder, and the headless runner for node. The game logic is the same
# dezudodi_core as everywhere; only engine/web/ and app/web_main.cpp are the
# browser's own.
#
#   DEZUDODI_WEB_DATA   the data files built on the host (build/release/data)

set(DEZUDODI_WEB_DATA "" CACHE PATH "The data files to pack for the page")
if(NOT IS_DIRECTORY "${DEZUDODI_WEB_DATA}/images")
  message(FATAL_ERROR "DEZUDODI_WEB_DATA must name the built data files (build/release/data)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(WEB_DIR ${PROJECT_SOURCE_DIR}/engine/web)
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(WEB_PACKAGE ${CMAKE_BINARY_DIR}/package)

# The browser's C library draws another rand() sequence: draw Debian's.
target_compile_definitions(dezudodi_core PUBLIC DEZUDODI_BUILTIN_RAND)

# engine/gl and engine/al use only OpenGL 1.1 and OpenAL 1.1 calls: the browser's GL and
# OpenAL run them as the desktop's do.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/engine/gl/*.cpp
  ${PROJECT_SOURCE_DIR}/engine/al/*.cpp ${PROJECT_SOURCE_DIR}/engine/image/*.cpp)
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
  # The page's start screen, a dropped replay and a hidden page call into the game.
  -sEXPORTED_FUNCTIONS=_main,_dezudodiPlayAgain,_dezudodiWatchReplay,_dezudodiSaveNow
  "SHELL:--pre-js ${WEB_DIR}/web_input.js"
  "SHELL:--js-library ${WEB_DIR}/web_music.js"
  "SHELL:--pre-js ${WEB_DIR}/web_storage.js"
  "SHELL:--pre-js ${WEB_DIR}/web_files.js"
  "SHELL:--preload-file ${WEB_PACKAGE}@/dezudodi")
# The package the page preloads holds only what the menu needs, the pictures as PNG;
# the sounds go beside the page (tools/web/pack_data.py). Packed at link time: a
# changed data file links the game again.
file(GLOB_RECURSE WEB_DATA_FILES CONFIGURE_DEPENDS ${DEZUDODI_WEB_DATA}/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package.stamp
  COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tools/web/pack_data.py
          ${DEZUDODI_WEB_DATA} ${WEB_PACKAGE} ${SITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/package.stamp
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/pack_data.py ${WEB_DATA_FILES}
  COMMENT "Packing the data files for the browser"
  VERBATIM)
add_custom_target(web-package DEPENDS ${CMAKE_BINARY_DIR}/package.stamp)
add_dependencies(dezudodi-web web-package)
set_property(TARGET dezudodi-web APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/web_music.js ${WEB_DIR}/web_storage.js ${WEB_DIR}/web_input.js ${WEB_DIR}/web_files.js
  ${CMAKE_BINARY_DIR}/package.stamp)

# The page around the canvas, its manifest, and its icons made from the game's art
# (the tab's, and the installed page's).
configure_file(${WEB_DIR}/index.html ${SITE_DIR}/index.html COPYONLY)
configure_file(${WEB_DIR}/page.js ${SITE_DIR}/page.js COPYONLY)
configure_file(${WEB_DIR}/manifest.webmanifest ${SITE_DIR}/manifest.webmanifest COPYONLY)
set(WEB_ICONS)
foreach(icon "favicon.png:32" "icon-192.png:192" "icon-512.png:512")
  string(REPLACE ":" ";" icon "${icon}")
  list(GET icon 0 name)
  list(GET icon 1 size)
  add_custom_command(OUTPUT ${SITE_DIR}/${name}
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tools/web/make_icon.py
            ${DEZUDODI_WEB_DATA}/images ${SITE_DIR}/${name} ${size}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/make_icon.py ${DEZUDODI_WEB_DATA}/images/player_d.tga
    COMMENT "Making the page's icon ${name}"
    VERBATIM)
  list(APPEND WEB_ICONS ${SITE_DIR}/${name})
endforeach()
add_custom_target(web-icon ALL DEPENDS ${WEB_ICONS})

# The service worker that keeps the site for offline play, made last: its version is
# a digest of every other file of the site.
add_custom_command(OUTPUT ${SITE_DIR}/sw.js
  COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tools/web/make_service_worker.py
          ${WEB_DIR}/service_worker.js ${SITE_DIR} ${SITE_DIR}/sw.js
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/make_service_worker.py ${WEB_DIR}/service_worker.js
          $<TARGET_FILE:dezudodi-web> ${CMAKE_BINARY_DIR}/package.stamp ${WEB_ICONS} ${WEB_DIR}/index.html
          ${WEB_DIR}/page.js
          ${WEB_DIR}/manifest.webmanifest
  COMMENT "Making the service worker"
  VERBATIM)
add_custom_target(web-offline ALL DEPENDS ${SITE_DIR}/sw.js)
add_dependencies(web-offline dezudodi-web web-icon)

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

# The page in headless Chromium, played with the mouse and keyboard.
add_test(NAME web.page
  COMMAND ${DEZUDODI_NODE} ${PROJECT_SOURCE_DIR}/tests/web/page_test.js ${SITE_DIR} ${CMAKE_BINARY_DIR}/shots)
set_tests_properties(web.page PROPERTIES LABELS web TIMEOUT 300)

# Touch alone on an emulated phone; its replay played by the desktop's runner where
# the desktop build is there (build/release), else by this build's under node.
set(DEZUDODI_DESKTOP_RUNNER "${DEZUDODI_WEB_DATA}/../dezudodi-sim")
add_test(NAME web.touch
  COMMAND ${CMAKE_COMMAND} -E env DEZUDODI_DESKTOP_RUNNER=${DEZUDODI_DESKTOP_RUNNER}
    ${DEZUDODI_NODE} ${PROJECT_SOURCE_DIR}/tests/web/touch_test.js ${SITE_DIR}
    ${CMAKE_BINARY_DIR}/dezudodi-sim-node ${CMAKE_BINARY_DIR}/shots)
set_tests_properties(web.touch PROPERTIES LABELS web TIMEOUT 300)

# A standard gamepad, scripted in the page; its replay played as the touch test's is.
add_test(NAME web.pad
  COMMAND ${CMAKE_COMMAND} -E env DEZUDODI_DESKTOP_RUNNER=${DEZUDODI_DESKTOP_RUNNER}
    ${DEZUDODI_NODE} ${PROJECT_SOURCE_DIR}/tests/web/pad_test.js ${SITE_DIR} ${CMAKE_BINARY_DIR}/dezudodi-sim-node)
set_tests_properties(web.pad PROPERTIES LABELS web TIMEOUT 300)

# The page around a session: sizes, a hidden tab, reloads, dropped replays, no storage.
add_test(NAME web.session
  COMMAND ${DEZUDODI_NODE} ${PROJECT_SOURCE_DIR}/tests/web/session_test.js ${SITE_DIR}
    ${PROJECT_SOURCE_DIR}/tests/replays/autopilot-12.replay ${CMAKE_BINARY_DIR}/shots)
set_tests_properties(web.session PROPERTIES LABELS web TIMEOUT 300)

# After one visit the page plays with no network.
add_test(NAME web.offline
  COMMAND ${DEZUDODI_NODE} ${PROJECT_SOURCE_DIR}/tests/web/offline_test.js ${SITE_DIR} ${CMAKE_BINARY_DIR}/shots)
set_tests_properties(web.offline PROPERTIES LABELS web TIMEOUT 300)

# The first load on an emulated slow line.
add_test(NAME web.load COMMAND ${DEZUDODI_NODE} ${PROJECT_SOURCE_DIR}/tests/web/load_test.js ${SITE_DIR})
set_tests_properties(web.load PROPERTIES LABELS web TIMEOUT 300)
