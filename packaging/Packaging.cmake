# Installing the game: its icons (the window's and the desktop's), the launcher,
# and `cmake --install`, which the Debian package (debian/, built by debhelper)
# runs too.
#
# Installed layout (GNUInstallDirs, relative to the prefix):
#   bin/dezudodi                      the launcher (games/ in the Debian package):
#                                     prepares the player's working directory,
#                                     then starts the game in it
#   libexec/dezudodi/dezudodi         the game itself
#   share/games/dezudodi/             its data files, read only
#   share/applications, share/icons/hicolor, share/metainfo, share/man/man6,
#   share/doc/dezudodi                menu entry, icons, AppStream data, manual, notes
if(NOT TARGET dezudodi)
  return()
endif()
# Launcher permissions and fatal install steps came in 3.19.
if(CMAKE_VERSION VERSION_LESS 3.19)
  message(FATAL_ERROR "the game's launcher and install rules need CMake 3.19 or newer (Debian 12 has 3.25)")
endif()

include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The AppStream component id must be a reverse domain name and the screenshots
# need addresses on the web; set both to the project's real home when it has one.
set(DEZUDODI_APP_ID "org.example.dezudodi" CACHE STRING "AppStream component id (reverse domain name)")
set(DEZUDODI_HOMEPAGE "https://dezudodi.example.org" CACHE STRING
    "The game's web page; the AppStream screenshots are under <homepage>/screenshots/")
# The day this version was released; with a new version, also add an entry on top
# of debian/changelog.
set(DEZUDODI_RELEASE_DATE "2026-12-12")

set(DEZUDODI_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/dezudodi)
set(DEZUDODI_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/dezudodi)
set(DEZUDODI_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/games/dezudodi)
set(packaging_src ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)

# ---- icons -----------------------------------------------------------------
# Drawn from the game's own art at build time: the hicolor set for the desktop,
# and the window icon compiled into the game.
set(icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_header ${CMAKE_BINARY_DIR}/generated/WindowIconPixels.h)
set(icon_outputs ${icon_header})
foreach(size 16 32 48 64 128 256)
  list(APPEND icon_outputs ${icon_dir}/${size}x${size}/apps/dezudodi.png)
endforeach()
set(asset_tools ${PROJECT_SOURCE_DIR}/tools/assets)
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND ${Python3_EXECUTABLE} -B ${asset_tools}/make_icons.py ${icon_dir} ${icon_header}
          ${PROJECT_SOURCE_DIR}/assets/images/palette.txt ${PROJECT_SOURCE_DIR}/assets/font/glyphs.txt
          ${PROJECT_SOURCE_DIR}/assets/images/player.px ${PROJECT_SOURCE_DIR}/assets/images/sand.scene dezudodi
  DEPENDS ${asset_tools}/make_icons.py ${asset_tools}/make_images.py ${asset_tools}/imagelib.py
          ${asset_tools}/glyphs.py ${PROJECT_SOURCE_DIR}/assets/images/palette.txt
          ${PROJECT_SOURCE_DIR}/assets/font/glyphs.txt ${PROJECT_SOURCE_DIR}/assets/images/player.px
          ${PROJECT_SOURCE_DIR}/assets/images/sand.scene
  COMMENT "Drawing the icons"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${icon_outputs})
add_dependencies(dezudodi_platform icons)
target_include_directories(dezudodi_platform PRIVATE ${CMAKE_BINARY_DIR}/generated)

# ---- the launcher ----------------------------------------------------------
# One script, configured twice: for the install tree, and for the build tree,
# where ./play starts the game it has just built. It finds the data and the game
# relative to its own place, so an unpacked package works wherever it lies.
function(configure_launcher output launcher_dir data game)
  file(RELATIVE_PATH LAUNCHER_TO_DATA ${launcher_dir} ${data})
  file(RELATIVE_PATH LAUNCHER_TO_GAME ${launcher_dir} ${game})
  configure_file(${packaging_src}/dezudodi.in ${output} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
# The relative paths hold for the package too, which installs under /usr: the
# prefix changes, the layout under it does not.
configure_launcher(${packaging_out}/install/dezudodi ${CMAKE_INSTALL_FULL_BINDIR} ${DEZUDODI_FULL_DATADIR}
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/dezudodi/dezudodi)
configure_launcher(${CMAKE_BINARY_DIR}/play/dezudodi ${CMAKE_BINARY_DIR}/play ${CMAKE_BINARY_DIR}/data
  ${CMAKE_BINARY_DIR}/dezudodi)

# ---- menu entry, AppStream data, manual, notes -------------------------------
configure_file(${packaging_src}/metainfo.xml.in ${packaging_out}/${DEZUDODI_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/debian/changelog ${packaging_out}/changelog COPYONLY)
# Debian wants manuals and changelogs compressed, without a time stamp in the header.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${packaging_out}/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9 -n -k -f ${packaging_out}/changelog
  DEPENDS ${packaging_out}/changelog
  VERBATIM)
add_custom_target(packaging_files ALL DEPENDS ${packaging_out}/changelog.gz)

# ---- cmake --install ---------------------------------------------------------
install(TARGETS dezudodi RUNTIME DESTINATION ${DEZUDODI_INSTALL_GAMEDIR})
install(PROGRAMS ${packaging_out}/install/dezudodi DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET assets)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${DEZUDODI_INSTALL_DATADIR})
else()
  message(WARNING "DEZUDODI_WITH_ASSETS is off: `cmake --install` will not install the data files")
endif()
install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${packaging_out}/${DEZUDODI_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The manual names the folder of the installed data and the menu entry the
# launcher's full path, which only the install itself knows: `cmake --install
# --prefix` may choose another prefix than this build was configured with. So the
# install writes them, straight into their places (two installs at once share no
# file in the build tree).
function(full_install_path out dir)
  if(IS_ABSOLUTE ${dir})
    set(${out} ${dir} PARENT_SCOPE)
  else()
    set(${out} "\${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
full_install_path(manual_datadir ${DEZUDODI_INSTALL_DATADIR})
full_install_path(manual_mandir ${CMAKE_INSTALL_MANDIR}/man6)
full_install_path(installed_bindir ${CMAKE_INSTALL_BINDIR})
full_install_path(installed_appdir ${CMAKE_INSTALL_DATADIR}/applications)
install(CODE "
  set(DEZUDODI_FULL_DATADIR \"${manual_datadir}\")
  set(DEZUDODI_LAUNCHER \"${installed_bindir}/dezudodi\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(DEZUDODI_RELEASE_DATE \"${DEZUDODI_RELEASE_DATE}\")
  set(entry \"\$ENV{DESTDIR}${installed_appdir}/dezudodi.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${packaging_src}/dezudodi.desktop.in\" \"\${entry}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${installed_appdir}/dezudodi.desktop\")
  set(manual \"\$ENV{DESTDIR}${manual_mandir}/dezudodi.6\")
  message(STATUS \"Installing: \${manual}.gz\")
  configure_file(\"${packaging_src}/dezudodi.6.in\" \"\${manual}\" @ONLY)
  execute_process(COMMAND \"${GZIP_EXECUTABLE}\" -9 -n -f \"\${manual}\" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${manual_mandir}/dezudodi.6.gz\")
")
# The Debian package leaves these to debhelper, which installs its own copyright
# and changelog in the same place (they are the same files).
option(DEZUDODI_INSTALL_DOCS "Install the copyright and the changelog under share/doc" ON)
if(DEZUDODI_INSTALL_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${packaging_out}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Where the package tests find the package they build (tests/package).
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE DEZUDODI_DEB_ARCH
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(DEZUDODI_DEB_DIR ${CMAKE_BINARY_DIR}/deb)
set(DEZUDODI_DEB_FILE ${DEZUDODI_DEB_DIR}/dezudodi_${PROJECT_VERSION}_${DEZUDODI_DEB_ARCH}.deb)
