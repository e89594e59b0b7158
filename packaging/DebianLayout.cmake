# Run by CPack on the staged files before it packs them: Debian keeps the
# programs of games in /usr/games (its policy; lintian checks it for section games).
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(RENAME ${staged}/bin ${staged}/games)
